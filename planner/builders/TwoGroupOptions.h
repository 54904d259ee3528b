// The group-formation settings of the binomial test and the proportion intervals, resolved from
// the entry's options: a continuous field is always cut (at "givenCutPoint", or at the midpoint
// of its range for "sampleMidPoint"), a categorical field takes its two categories from the data
// or a given list of categories as its first group.
#pragma once

#include <cstdint>

class BuilderContext;

// Writes "measureLevel", "classFormation" and the cut point or the category lists for `field`;
// unusable options fail with `badOptionsCode`. Asks the category counts of a categorical field.
void WriteTwoGroupOptions(BuilderContext& ctx, int32_t field, int32_t badOptionsCode);

// The test field named by "variableName": any continuous or categorical field. Its position is
// written as "variableIndex" before the kind check, so a test refused for its field's kind still
// names the field in its hypothesis. -1 when the name is unusable.
int32_t ResolveTwoGroupField(BuilderContext& ctx, int32_t nameMissingCode, int32_t unusableCode);
