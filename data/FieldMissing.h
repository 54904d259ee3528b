// Which values count as missing, by field kind: continuous and date/time fields hold the
// system-missing value, categorical fields the category index -1.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "algcore/MCMV.h"
#include "algcore/MCVarList.h"

inline bool IsMissingValue(int32_t kind, double value) {
    switch (kind) {
        case kKindContinuous:
        case kKindDateTime: return MCMV::IsMissing(value);
        case kKindNumericCategorical:
        case kKindStringCategorical: return value == -1.0;
        default: return false;
    }
}

// A field looked at record by record: its position and the one value that is missing in it.
struct MissingCheck {
    std::size_t index;
    double code;
};

// The check of field `index` of `varList`; none for a field that is not in the list or whose
// kind has no missing value.
std::optional<MissingCheck> MissingCheckOf(const MCVarList& varList, int64_t index);

// A frequency weight as a count: the value truncated toward zero; a missing or non-finite
// weight counts nothing. Inline: the descriptive passes call it on every record.
inline int64_t TruncatedWeight(double value) {
    // Weights above 2^31-1 are refused when the data are read; the bound here only keeps the
    // conversion defined for direct callers.
    if (!std::isfinite(value) || MCMV::IsMissing(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<int64_t>(value);
}
