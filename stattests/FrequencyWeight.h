// Frequency weights count whole records: the fractional part is dropped. Sums of them are held
// in 64 bits, because a few records with weights near 2^31 already overflow 32 bits.
#pragma once

#include <cmath>
#include <cstdint>

// The weight truncated toward zero; a value that is not a finite number counts as 0.
inline int64_t TruncatedWeight(double weight)
{
    constexpr double kLimit = 9.2e18;  // below 2^63, so the conversion is defined
    if (!std::isfinite(weight) || std::fabs(weight) >= kLimit)
        return 0;
    return static_cast<int64_t>(weight);
}
