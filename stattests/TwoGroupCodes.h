// The two groups of an independent-samples test as lists of category codes of the grouping field:
// given by the user, or one code each chosen by the builder (or the test's defaults). A record
// belongs to the first group, the second, or neither, by its grouping value truncated to a code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"

class UnivariateResults;

// The error codes each test raises for unusable groups.
struct TwoGroupCodeErrors {
    int32_t noResults;         // no descriptive results to check the groups against
    int32_t notTwoCategories;  // groups not given and the field has other than two observed categories
    int32_t codeInBoth;        // a code stands in both given lists
    int32_t groupUnusable;     // a given list is empty, or none of a group's codes is observed
};

class TwoGroupCodes {
public:
    // "userSpecifyGroupList" with "group1List" and "group2List", or else "groupVariableValue1"
    // and "groupVariableValue2" (one code each; -1 when absent).
    void ReadSingleOrLists(const MCSettings& settings);
    void SetLists(std::vector<double> first, std::vector<double> second, bool userSpecified);

    // Checks the groups against the observed categories of `groupField` and prepares the look-up
    // of GroupOf. Returns 0, or the error code from `errors`.
    int32_t Validate(const UnivariateResults* results, int32_t groupField, const TwoGroupCodeErrors& errors);

    // 0 for the first group, 1 for the second, 2 for neither. Asked for every record: the usual
    // code, within the field's categories, is looked up here; any other apart.
    int32_t GroupOf(double groupValue) const
    {
        if (groupValue >= 0.0 && groupValue < static_cast<double>(groupOfCode.size()))
            return groupOfCode[static_cast<std::size_t>(groupValue)];
        return GroupOfOther(groupValue);
    }

    bool UserSpecified() const { return userSpecified; }
    const std::vector<double>& Codes(int32_t group) const { return group == 0 ? first : second; }
    // The group's codes ("%.15g") joined by ";".
    std::string CodesText(int32_t group) const;

private:
    void BuildMap(int32_t categoryCount);
    int32_t GroupOfOther(double groupValue) const;

    std::vector<double> first;
    std::vector<double> second;
    bool userSpecified = false;
    std::vector<int32_t> groupOfCode;  // indexed by category code
};
