// The steps the k-sample builders (Kruskal-Wallis, median, Jonckheere-Terpstra) share: the
// continuous test field, the categorical grouping field with its number of categories, the
// optional range of groups, and the multiple-comparison option.
#pragma once

#include <cstdint>

class BuilderContext;

// Each builder's error codes (0 where the test has no such check).
struct KSampleCodes {
    int32_t testMissing;
    int32_t testNotFound;
    int32_t testKind;
    int32_t groupMissing;
    int32_t groupNotFound;
    int32_t groupKind;
    int32_t tooFewCategories;
    int32_t badRange;
};

// Writes "variableIndex", "groupVariableIndex" and "numberOfCategories", and with
// "userSpecifyGroupRange" the range resolved to "groupRangeCodes". Returns the test field, -1
// when unusable. Asks the grouping field's category counts.
int32_t ResolveKSampleFields(BuilderContext& ctx, const KSampleCodes& codes);

// "typeOfMultipleComparison" of the entry ("none" when absent); an unknown value fails with
// `badCode` when it is not 0. Kruskal-Wallis keeps the string, the median and Jonckheere-Terpstra
// tests read the booleans "pairWise" and "stepWise".
void WriteComparisonType(BuilderContext& ctx, int32_t badCode);
void WriteComparisonFlags(BuilderContext& ctx, int32_t badCode);
