/*
 * Assigns a record to the first group, the second or neither, from two lists of codes read from
 * settings or set directly. Validate checks the lists against the grouping field's category counts
 * and then builds a table from each category code to 0, 1 or 2. GroupOf reads that table for
 * values inside it, and GroupOfOther answers the rest. SetLists drops the table, so until Validate
 * runs again every value is judged against the lists.
 */
#include "stattests/TwoGroupCodes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {

bool Holds(const std::vector<double>& codes, double code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// True when some code is a whole number whose category was seen at least once; the cast would look
// up 2.5 as 2, so the truncation check is what rejects it.
bool AnyObserved(const std::vector<double>& codes, const CategoryCounts& counts)
{
    return std::any_of(codes.begin(), codes.end(), [&](double code) {
        const auto found = counts.find(static_cast<int32_t>(code));
        return code == std::trunc(code) && found != counts.end() && found->second >= 1;
    });
}

}  // namespace

void TwoGroupCodes::ReadSingleOrLists(const MCSettings& settings)
{
    userSpecified = false;
    settings.GetSettingValByName("userSpecifyGroupList", userSpecified);
    // Cleared because the single codes below are appended.
    first.clear();
    second.clear();
    if (userSpecified) {
        settings.GetSettingValByName("group1List", first);
        settings.GetSettingValByName("group2List", second);
        return;
    }
    double code1 = -1.0;
    double code2 = -1.0;
    settings.GetSettingValByName("groupVariableValue1", code1);
    settings.GetSettingValByName("groupVariableValue2", code2);
    first.push_back(code1);
    second.push_back(code2);
}

void TwoGroupCodes::SetLists(std::vector<double> first_, std::vector<double> second_, bool userSpecified_)
{
    first = std::move(first_);
    second = std::move(second_);
    userSpecified = userSpecified_;
    // The table was built from the old lists.
    groupOfCode.clear();
}

int32_t TwoGroupCodes::Validate(const UnivariateResults* results, int32_t groupField, const TwoGroupCodeErrors& errors)
{
    CategoryCounts counts;
    if (results == nullptr || !results->GetCategoryCounts(groupField, counts)) return errors.noResults;
    if (!userSpecified) {
        // Categories with a zero count are not observed: counts {0: 5, 1: 0, 2: 3} pass with two.
        const auto observed = std::count_if(counts.begin(), counts.end(), [](const auto& c) { return c.second >= 1; });
        if (observed != 2) return errors.notTwoCategories;
    } else {
        if (first.empty() || second.empty()) return errors.groupUnusable;
        for (double code : second) {
            // A shared code is reported before the lists are checked against the data.
            if (Holds(first, code)) return errors.codeInBoth;
        }
        if (!AnyObserved(second, counts) || !AnyObserved(first, counts)) return errors.groupUnusable;
    }
    BuildMap(results->GetCategoryCount(groupField));
    return 0;
}

void TwoGroupCodes::BuildMap(int32_t categoryCount)
{
    // Every slot starts as neither; a negative count leaves the table empty.
    groupOfCode.assign(static_cast<std::size_t>(std::max(categoryCount, 0)), 2);
    for (std::size_t code = 0; code < groupOfCode.size(); ++code) {
        const auto value = static_cast<double>(code);
        groupOfCode[code] = Holds(first, value) ? 0 : Holds(second, value) ? 1 : 2;
    }
}

// Codes outside the field's categories (a grouping value the descriptive pass never saw)
// belong to neither group; without the field's categories the lists decide.
int32_t TwoGroupCodes::GroupOfOther(double groupValue) const
{
    // With a table, a value outside it gets 2; GroupOf truncates values inside it, so with three
    // categories 2.9 is code 2 and 3.0 is neither.
    if (!groupOfCode.empty()) return 2;
    const double code = std::trunc(groupValue);
    return Holds(first, code) ? 0 : Holds(second, code) ? 1 : 2;
}

std::string TwoGroupCodes::CodesText(int32_t group) const
{
    result_tables::RowText row;
    for (double code : Codes(group)) row.AddDouble(code);
    return row.Text();
}
