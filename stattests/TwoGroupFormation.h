// The two groups of one field whose first-group share the binomial test and the proportion
// intervals study: the two categories of a binary field taken from the data, lists of categories
// given by the user, or a cut point on a continuous field (values at or below it form the first
// group). Counts are sums of truncated frequency weights, held in 64 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algcore/MCMV.h"
#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "algcore/RecordIterator.h"
#include "algcore/XMLElement.h"

class UnivariateResults;

enum class GroupMode : int32_t {
    kFromData = 0,
    kGivenLists = 1,
    kCutPoint = 2,
};

// The error codes each test raises for the formation's failures.
struct GroupFormationCodes {
    int32_t noCategoryCounts;   // a categorical field without category counts
    int32_t tooManyCategories;  // groups from the data and three or more categories
    int32_t noCases;            // groups from the data and no category, or only empty ones
};

class TwoGroupFormation {
public:
    // Reads "classFormation", "variableIndex", "weightVariableIndex" and "measureLevel". False
    // when the field or its level is missing or unusable.
    bool ReadSettings(const MCSettings& settings);
    // Resets the counts and prepares counting: a binary field's counts, the given lists, or the
    // cut point. Returns 0, or the error code from `codes`.
    int32_t Prepare(const MCSettings& settings, const UnivariateResults* results,
                    const GroupFormationCodes& codes);
    void Count(const Record& record)
    {
        if (weighted || IsCategorical())
            return CountAny(record);
        // A cut point without weights, the usual case: which side a value falls on follows no
        // pattern, so both counts are updated without a branch on it.
        const bool first = record[static_cast<std::size_t>(variableIndex)] <= cutPoint;
        count1 += first ? 1 : 0;
        count2 += first ? 0 : 1;
    }

    // Count on each row of the run; a cut point without weights counts in locals.
    void CountRun(const RecordRun& run)
    {
        if (weighted || IsCategorical()) {
            Record record;
            for (std::size_t i = 0; i < run.count; ++i) {
                record.View(run.Row(i), run.width);
                CountAny(record);
            }
            return;
        }
        int64_t first = 0;
        const double* x = run.rows + static_cast<std::size_t>(variableIndex);
        for (std::size_t i = 0; i < run.count; ++i, x += run.width) first += *x <= cutPoint ? 1 : 0;
        count1 += first;
        count2 += static_cast<int64_t>(run.count) - first;
    }

    GroupMode Mode() const { return groupMode; }
    int32_t VariableIndex() const { return variableIndex; }
    int64_t Count1() const { return count1; }
    int64_t Count2() const { return count2; }
    int64_t Total() const { return count1 + count2; }
    double CutPoint() const { return cutPoint; }

    // Condition placeholder texts ("%.15g"; "__MISSING__" for a value that is not there).
    std::string FirstCategoryText() const;
    std::string SecondCategoryText() const;
    std::string CutPointText() const;
    std::string FirstListText() const;
    std::string SecondListText() const;
    // "ValsNotInTheCategoreis": the given categories that the field lacks (code -1), when any.
    void AddMissingCategoriesTable(XMLElement& algorithm) const;

private:
    bool IsCategorical() const { return level == 2 || level == 3; }
    int32_t PrepareCategorical(const MCSettings& settings, const UnivariateResults* results,
                               const GroupFormationCodes& codes);
    int32_t TakeBinaryCounts(const std::vector<std::pair<int32_t, int64_t>>& categories,
                             const GroupFormationCodes& codes);
    void PrepareCutPoint(const MCSettings& settings, const UnivariateResults* results);
    void CountAny(const Record& record);
    void TakeFirstRecordOrder(double value);

    GroupMode groupMode = GroupMode::kFromData;
    int32_t level = 0;
    double cutPoint = MCMV::Missing();
    std::vector<double> firstCategories;
    std::vector<double> secondCategories;
    std::vector<std::string> givenCategoryTexts;
    std::vector<std::string> notGivenCategoryTexts;
    int32_t variableIndex = -1;
    int32_t weightIndex = -1;
    bool weighted = false;
    int64_t count1 = 0;
    int64_t count2 = 0;
    bool firstRecordPending = true;
};
