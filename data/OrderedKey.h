// Doubles as unsigned 64-bit keys in the same order, for radix sorts and for searches over the
// doubles between two values: negative numbers have all bits flipped, positive ones only the
// sign bit. -0 sorts just below +0; NaN has keys beyond both infinities.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ordered_key {

inline constexpr uint64_t kSignBit = uint64_t{1} << 63;

inline uint64_t ToKey(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

inline double FromKey(uint64_t key)
{
    return std::bit_cast<double>((key & kSignBit) != 0 ? key & ~kSignBit : ~key);
}

// The key a sort orders a value by: -0 and 0 get one key, so they tie as a comparison sort would
// let them; every NaN gets the largest key, beyond +inf, whatever its sign bit.
inline uint64_t SortKey(double value)
{
    if (std::isnan(value)) return std::numeric_limits<uint64_t>::max();
    return ToKey(value + 0.0);
}

}  // namespace ordered_key
