// Doubles as unsigned 64-bit keys in the same order, for radix sorts and for searches over the
// doubles between two values: negative numbers have all bits flipped, positive ones only the
// sign bit. -0 sorts just below +0; NaN has keys beyond both infinities.
#pragma once

#include <bit>
#include <cstdint>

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

}  // namespace ordered_key
