// The two related fields of a paired test and the frequency weight: the difference of a record is
// second minus first, its weight the weight field's value truncated toward zero (1 without one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "algcore/MCSettings.h"
#include "algcore/Record.h"
#include "data/FieldMissing.h"

struct FieldPair {
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    int32_t weightIndex = -1;

    // Reads "variableIndex" (a list) and "weightVariableIndex"; false unless the list holds
    // exactly two entries (the indices are then left as they were).
    bool Read(const MCSettings& settings);

    double Difference(const Record& r) const
    {
        return r[static_cast<std::size_t>(secondIndex)] - r[static_cast<std::size_t>(firstIndex)];
    }
    int64_t Weight(const Record& r) const
    {
        return weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    }
};
