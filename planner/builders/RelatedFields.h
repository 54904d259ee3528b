// The fields of a related-samples entry: "variableName" lists them; each must exist and be of an
// accepted kind, and their number must lie within the test's bounds. The positions are written as
// the list "variableIndex".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "planner/BuilderContext.h"

struct RelatedFieldCodes {
    int32_t nameMissing;
    int32_t notFound;
    int32_t tooFew;
    int32_t tooMany;
    int32_t wrongKind;  // with the field's position as parameter
};

// `maxCount` < 0: no upper bound. Empty when an error was recorded (then nothing is written).
std::vector<int32_t> ResolveRelatedFields(BuilderContext& ctx, const RelatedFieldCodes& codes, std::size_t minCount,
                                          int64_t maxCount, std::initializer_list<int32_t> kinds);

// Asks the descriptive statistics of every field (their sort keys, range and distribution).
void RequestRelatedStatistics(BuilderContext& ctx, const std::vector<int32_t>& fields);
