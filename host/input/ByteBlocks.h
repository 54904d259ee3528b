#pragma once
// Eight bytes at a time: masks with the high bit set in each byte of a 64-bit block that meets a
// test (the exact zero-byte test of Hacker's Delight, section 6-1, which flags no other byte).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_blocks {

static_assert(std::endian::native == std::endian::little, "the first byte of a block is its lowest");

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;

inline std::uint64_t Load(const char* at) {
    std::uint64_t block;
    std::memcpy(&block, at, sizeof block);
    return block;
}

inline std::uint64_t ZeroBytes(std::uint64_t block) { return ~(((block & kLowBits) + kLowBits) | block | kLowBits); }

inline std::uint64_t BytesEqual(std::uint64_t block, char c) { return ZeroBytes(block ^ (kOnes * static_cast<unsigned char>(c))); }

// Bytes below 0x20 of a block of ASCII bytes (adding 0x60 lifts every byte from 0x20 on to 0x80
// or more, without carrying into the next byte).
inline std::uint64_t ControlBytes(std::uint64_t asciiBlock) { return ~(asciiBlock + 0x6060606060606060ull) & kHighBits; }

inline std::size_t FirstFlagged(std::uint64_t mask) { return static_cast<std::size_t>(std::countr_zero(mask)) / 8; }

#if defined(__SSE2__)
// Sixteen bytes at a time where SSE2 is there (on every x86-64): a mask with bit i set for byte i.
inline constexpr std::size_t kWide = 16;

inline __m128i LoadWide(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

inline unsigned WideEqual(__m128i block, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

// Bytes below 0x20 and bytes from 0x80 on (as signed bytes, both are below 0x20).
inline unsigned WideControlOrHigh(__m128i block) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20))));
}
#endif

}  // namespace byte_blocks
