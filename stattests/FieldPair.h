// The two related fields of a paired test and the frequency weight: the difference of a record is
// second minus first (0 when they tie), its weight the weight field's value truncated toward zero (1 without one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "data/FieldMissing.h"
#include "stattests/TieRule.h"

struct FieldPair {
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    int32_t weightIndex = -1;

    // Reads "variableIndex" (a list) and "weightVariableIndex"; false unless the list holds
    // exactly two entries (the indices are then left as they were).
    bool Read(const MCSettings& settings);

    // Two values tied by the rule that groups ties differ by exactly 0, so that the zero test of
    // a difference agrees with the ranking of the differences in any unit.
    double Difference(const double* row) const
    {
        const double first = row[firstIndex];
        const double second = row[secondIndex];
        return tie_rule::Ties(first, second) ? 0.0 : second - first;
    }
    int64_t Weight(const double* row) const { return weightIndex >= 0 ? TruncatedWeight(row[weightIndex]) : 1; }
    double Difference(const Record& r) const { return Difference(r.Data()); }
    int64_t Weight(const Record& r) const { return Weight(r.Data()); }
};
