/*
 * Forms the two groups of one field and counts records into them. ReadSettings picks the mode, the
 * measurement level and the fields. Prepare resets the counts and then reads the given lists,
 * takes a binary field's two category counts from the descriptive results, or fixes the cut point.
 * Count and CountRun then add each record's weight to count1 or count2. Groups taken from the data
 * are counted in full by Prepare, and the first record only decides which category comes first.
 */
#include "stattests/TwoGroupFormation.h"

#include <algorithm>
#include <utility>

#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {

constexpr const char* kMissingText = "__MISSING__";

std::string CodeText(const std::vector<double>& codes)
{
    return codes.empty() ? kMissingText : result_tables::FormatDouble(codes.front());
}

std::string JoinCodes(const std::vector<double>& codes)
{
    result_tables::RowText row;
    for (double code : codes) row.AddDouble(code);
    return row.Text();
}

}  // namespace

bool TwoGroupFormation::ReadSettings(const MCSettings& settings)
{
    std::string formation;
    settings.GetSettingValByName("classFormation", formation);
    groupMode = formation == "givenCategoryList" ? GroupMode::kGivenLists
              : formation == "givenCutPoint"     ? GroupMode::kCutPoint
                                                 : GroupMode::kFromData;
    weighted = settings.GetSettingValByName("weightVariableIndex", weightIndex);
    int32_t measure = 0;
    settings.GetSettingValByName("measureLevel", measure);
    // A level outside 1 to 3 becomes 0, which fails the read below; level 1 counts by a cut point,
    // levels 2 and 3 by categories.
    level = (measure >= 1 && measure <= 3) ? measure : 0;
    return settings.GetSettingValByName("variableIndex", variableIndex) && variableIndex >= 0 && level != 0;
}

int32_t TwoGroupFormation::Prepare(const MCSettings& settings, const UnivariateResults* results,
                                   const GroupFormationCodes& codes)
{
    count1 = 0;
    count2 = 0;
    firstRecordPending = true;
    if (IsCategorical()) return PrepareCategorical(settings, results, codes);
    // Only groups taken from the data wait for a first record.
    firstRecordPending = false;
    PrepareCutPoint(settings, results);
    return 0;
}

int32_t TwoGroupFormation::PrepareCategorical(const MCSettings& settings, const UnivariateResults* results,
                                              const GroupFormationCodes& codes)
{
    CategoryCounts counts;
    if (results == nullptr || !results->GetCategoryCounts(variableIndex, counts)) return codes.noCategoryCounts;
    if (groupMode == GroupMode::kGivenLists) {
        // Counted record by record; the categories not given form the second group.
        settings.GetSettingValByName("givenCategoryList", firstCategories);
        settings.GetSettingValByName("originalGivenCategoryList", givenCategoryTexts);
        settings.GetSettingValByName("notGivenOriginalCategoryList", notGivenCategoryTexts);
        // The second list is kept for its text; counting puts every value not in the first list in
        // the second group.
        settings.GetSettingValByName("notUsedCategoryList", secondCategories);
        return 0;
    }
    if (groupMode == GroupMode::kFromData) return TakeBinaryCounts({counts.begin(), counts.end()}, codes);
    // No record is counted in this case, so the totals stay 0 and the test ends with no valid
    // cases.
    return 0;  // a cut point on a categorical field counts nothing
}

// Groups from the data: the field's counts are complete already; the lower code is the first
// group until the first record says otherwise.
int32_t TwoGroupFormation::TakeBinaryCounts(const std::vector<std::pair<int32_t, int64_t>>& categories,
                                            const GroupFormationCodes& codes)
{
    firstCategories.clear();
    secondCategories.clear();
    if (categories.size() >= 3) return codes.tooManyCategories;
    if (categories.empty()) return codes.noCases;
    count1 = categories[0].second;
    firstCategories.push_back(categories[0].first);
    // A single category forms the first group alone; the second list stays empty and its text
    // reads as missing. With two, only both counts at zero fail: {(0, 0), (1, 7)} gives counts 0
    // and 7.
    if (categories.size() == 1) return count1 <= 0 ? codes.noCases : 0;
    count2 = categories[1].second;
    secondCategories.push_back(categories[1].first);
    return (count1 == 0 && count2 == 0) ? codes.noCases : 0;
}

void TwoGroupFormation::PrepareCutPoint(const MCSettings& settings, const UnivariateResults* results)
{
    cutPoint = MCMV::Missing();
    settings.GetSettingValByName("givenCutPoint", cutPoint);
    if (!MCMV::IsMissing(cutPoint) || results == nullptr) return;
    // Halves first: the sum of two values near the largest double overflows, and halving is
    // exact, so ordinary data give the same midpoint.
    const double minimum = results->GetMinimum(variableIndex);
    const double maximum = results->GetMaximum(variableIndex);
    // For a minimum of 2 and a maximum of 10 the cut point is 1 + 5 = 6, and values up to 6 form
    // the first group.
    if (!MCMV::IsMissing(minimum) && !MCMV::IsMissing(maximum)) cutPoint = minimum / 2.0 + maximum / 2.0;
}

void TwoGroupFormation::CountAny(const Record& record)
{
    const int64_t weight = weighted ? TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]) : 1;
    const double value = record[static_cast<std::size_t>(variableIndex)];
    if (!IsCategorical()) {
        (value <= cutPoint ? count1 : count2) += weight;
    } else if (groupMode == GroupMode::kGivenLists) {
        // A value joins the first group only when it equals a listed code exactly.
        const bool listed = std::find(firstCategories.begin(), firstCategories.end(), value) != firstCategories.end();
        (listed ? count1 : count2) += weight;
    } else if (groupMode == GroupMode::kFromData && firstRecordPending) {
        TakeFirstRecordOrder(value);
    }
}

void TwoGroupFormation::TakeFirstRecordOrder(double value)
{
    // Codes 0 (4 records) and 1 (6 records) with a first record of 1 become a first group of code
    // 1 counting 6 and a second group of code 0 counting 4.
    if (!firstCategories.empty() && !secondCategories.empty() && value != firstCategories.front()) {
        std::swap(count1, count2);
        std::swap(firstCategories.front(), secondCategories.front());
    }
    firstRecordPending = false;
}

std::string TwoGroupFormation::FirstCategoryText() const { return CodeText(firstCategories); }
std::string TwoGroupFormation::SecondCategoryText() const { return CodeText(secondCategories); }

std::string TwoGroupFormation::CutPointText() const
{
    return MCMV::IsMissing(cutPoint) ? kMissingText : result_tables::FormatDouble(cutPoint);
}

std::string TwoGroupFormation::FirstListText() const { return JoinCodes(firstCategories); }
std::string TwoGroupFormation::SecondListText() const { return JoinCodes(secondCategories); }

void TwoGroupFormation::AddMissingCategoriesTable(XMLElement& algorithm) const
{
    XMLElement* table = nullptr;
    int64_t running = 0;
    for (std::size_t i = 0; i < firstCategories.size(); ++i) {
        // -1 marks a given category the field lacks. The table is made on the first such category,
        // and its attributes are numbered 0, 1, ... over those categories only, each with the text
        // at the same position in the given list: codes {3, -1, 5, -1} give attributes 0 and 1
        // from texts 1 and 3.
        if (firstCategories[i] != -1.0) continue;
        if (table == nullptr) table = result_tables::AddStructuredTable(algorithm, "ValsNotInTheCategoreis");
        const std::string text = i < givenCategoryTexts.size() ? givenCategoryTexts[i] : std::string();
        result_tables::AddAttribute(*table, std::to_string(running++), text);
    }
}
