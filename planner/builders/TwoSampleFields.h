// The steps the two-group builders share: the continuous test field and the categorical grouping
// field with their statistics, and the two groups as category values given by the user
// ("group1List", "group2List") resolved to category codes of the grouping field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BuilderContext;

struct TwoSampleFieldCodes {
    int32_t nameMissing;   // "variableName" absent
    int32_t notFound;      // a field name not in the data
    int32_t testKind;      // test field not continuous
    int32_t groupMissing;  // "groupVariableName" absent
    int32_t groupKind;     // grouping field not categorical
};

struct TwoSampleFields {
    int32_t test = -1;
    int32_t group = -1;
};

// Writes "variableIndex" and "groupVariableIndex". Without error, asks the test field's
// statistics and the grouping field's category counts.
TwoSampleFields ResolveTwoSampleFields(BuilderContext& ctx, const TwoSampleFieldCodes& codes);

struct GivenGroups {
    bool given = false;              // "userSpecifyGroupList", or lists given without it
    std::vector<double> codes[2];    // category codes of each group
    std::vector<std::string> texts[2];
};

// The groups the entry gives as category values. A value the grouping field does not have fails
// with `badGroupsCode` and the value as parameter; so does a list given without the other.
GivenGroups ResolveGivenGroups(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode);

// Without given groups: "groupVariableValue1" and "groupVariableValue2", category codes 0 and 1,
// swapped for a nominal field whose first category has the greater value.
void WriteDefaultGroupCodes(BuilderContext& ctx, int32_t groupField);

// "userSpecifyGroupList", with "group1List" and "group2List" as codes when groups are given.
GivenGroups WriteGroupLists(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode);

// As WriteGroupLists, with the default codes when no groups are given.
void WriteGroupCodes(BuilderContext& ctx, int32_t groupField, int32_t badGroupsCode);
