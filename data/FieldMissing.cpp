#include "data/FieldMissing.h"

#include <cmath>

int64_t TruncatedWeight(double value) {
    // Weights above 2^31-1 are refused when the data are read; the bound here only keeps the
    // conversion defined for direct callers.
    if (!std::isfinite(value) || MCMV::IsMissing(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<int64_t>(value);
}
