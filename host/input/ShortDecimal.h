#pragma once
// Clinger's fast path for reading a decimal number (W. D. Clinger, "How to read floating point
// numbers accurately", PLDI 1990, section 3): when the decimal significand w has at most 19
// digits with w <= 2^53 and the decimal exponent q has |q| <= 22, both w and 10^|q| are exact
// doubles, so w * 10^q (or w / 10^-q) in one IEEE operation is the correctly rounded value, the
// one std::from_chars gives. Most cells of a data file have this shape; the rest go to the full
// reader (ParseNumber), which also decides what is no number.
//
// The commonest shape of all, [-]digits[<mark>digits] with at most 7 and 8 digits, is read with
// eight digits at a time and no branch that depends on the digits (SWAR, as in D. Lemire's
// fast_float: "Number parsing at a gigabyte per second", Software: Practice and Experience 51(8),
// 2021), where the bytes after the text may be read; w and q, and so the one IEEE operation, are
// those of the digit-at-a-time reading.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "algcore/NumberText.h"

namespace short_decimal {

// 10^0 ... 10^22: every one an exact double (5^22 < 2^53).
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kMaxExponent = 22;
inline constexpr int kMaxDigits = 19;
inline constexpr std::uint64_t kMaxSignificand = std::uint64_t{1} << 53;

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Steps over digits from `at`, adding them to `w` (which wraps harmlessly once past 19 digits,
// since the count then rules the text out).
inline const char* Digits(const char* at, const char* end, std::uint64_t& w) {
    for (; at != end && IsDigit(*at); ++at) w = w * 10 + static_cast<unsigned>(*at - '0');
    return at;
}

// An exponent "e" or "E", an optional sign and one to four digits; false for any other ending.
inline bool Exponent(const char* at, const char* end, int& q) {
    if (at == end) return true;
    if (*at != 'e' && *at != 'E') return false;
    ++at;
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    if (at == end || end - at > 4) return false;
    int e = 0;
    for (; at != end; ++at) {
        if (!IsDigit(*at)) return false;
        e = e * 10 + (*at - '0');
    }
    q += negative ? -e : e;
    return true;
}

// [-]w x 10^q in the one correctly rounded operation (|q| <= kMaxExponent, w <= kMaxSignificand).
inline double Scaled(std::uint64_t w, int q, bool negative) {
    const double value = q < 0 ? static_cast<double>(w) / kPowersOfTen[-q] : static_cast<double>(w) * kPowersOfTen[q];
    return negative ? -value : value;
}

inline constexpr std::uint64_t kIntegerPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Eight bytes from `at` with each digit turned into its value (other bytes into other values).
inline std::uint64_t DigitValues(const char* at) {
    static_assert(std::endian::native == std::endian::little, "the first byte of a block is its lowest");
    std::uint64_t block;
    std::memcpy(&block, at, sizeof block);
    return block ^ 0x3030303030303030ull;
}

// How many of the eight bytes, from the first, are digits: a byte is none when its high nibble is
// set or its low one is 10 or more.
inline std::size_t LeadingDigits(std::uint64_t values) {
    const std::uint64_t notDigits = (values & 0xF0F0F0F0F0F0F0F0ull) | (((values & 0x0F0F0F0F0F0F0F0Full) + 0x0606060606060606ull) & 0x1010101010101010ull);
    return static_cast<std::size_t>(std::countr_zero(notDigits)) / 8;
}

// The value of the first `count` (1-8) digits of `values`: they are moved to the top, with zero
// digits below them, and eight digits are joined in three multiplications.
inline std::uint64_t DigitsValue(std::uint64_t values, std::size_t count) {
    std::uint64_t digits = values << (8 * (8 - count));
    digits = digits * 10 + (digits >> 8);  // adjacent pairs
    constexpr std::uint64_t kPairs = 0x000000FF000000FFull;
    return (((digits & kPairs) * (100 + (std::uint64_t{1000000} << 32))) + (((digits >> 16) & kPairs) * (1 + (std::uint64_t{10000} << 32)))) >> 32;
}

// Bytes that may be read from the start of a text of the common shape.
inline constexpr std::size_t kShapeReach = 18;

// [-]d{1,7}[<mark>d{1,8}] from `at` to `end`, with kShapeReach bytes readable from `at`; false
// for any other text. At most 15 digits: w < 2^53 and |q| <= 8, within the fast path's bounds.
inline bool ReadCommonShape(const char* at, const char* end, char mark, double& out) {
    const bool negative = *at == '-';
    at += negative ? 1 : 0;
    const std::uint64_t whole = DigitValues(at);
    const std::size_t wholeDigits = LeadingDigits(whole);
    // Digits that run on past `end` meet neither ending below: those texts go to the general path.
    const char* const after = at + wholeDigits;
    if (wholeDigits == 0 || wholeDigits == 8) return false;
    std::uint64_t w = DigitsValue(whole, wholeDigits);
    int q = 0;
    if (after != end) {
        if (*after != mark) return false;
        const std::uint64_t fraction = DigitValues(after + 1);
        const std::size_t fractionDigits = LeadingDigits(fraction);
        if (fractionDigits == 0 || after + 1 + fractionDigits != end) return false;
        w = w * kIntegerPowers[fractionDigits] + DigitsValue(fraction, fractionDigits);
        q = -static_cast<int>(fractionDigits);
    }
    out = Scaled(w, q, negative);
    return true;
}

}  // namespace short_decimal

// The value of `text` when it is exactly [-]digits[<mark>digits][(e|E)[+|-]digits] within the
// fast path's bounds; false (and `out` untouched) for anything else, which need not be no number.
// `decimal` is the decimal mark as ParseNumber takes it (a comma, otherwise a point); the bytes up
// to `readable` (at or after the text's end) may be read, though only the text's count.
inline bool ReadShortDecimal(std::string_view text, char decimal, double& out, const char* readable) {
    using namespace short_decimal;
    const char mark = decimal == ',' ? ',' : '.';
    const char* at = text.data();
    const char* const end = at + text.size();
    if (!text.empty() && readable - at >= static_cast<std::ptrdiff_t>(kShapeReach) && ReadCommonShape(at, end, mark, out)) return true;
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    std::uint64_t w = 0;
    const char* const whole = at;
    at = Digits(at, end, w);
    long digits = at - whole;
    if (digits == 0) return false;
    int q = 0;
    if (at != end && *at == mark) {
        const char* const fraction = ++at;
        at = Digits(at, end, w);
        if (at == fraction) return false;
        digits += at - fraction;
        q = -static_cast<int>(at - fraction);
    }
    if (digits > kMaxDigits || w > kMaxSignificand || !Exponent(at, end, q) || q < -kMaxExponent || q > kMaxExponent) return false;
    out = Scaled(w, q, negative);
    return true;
}

inline bool ReadShortDecimal(std::string_view text, char decimal, double& out) {
    return ReadShortDecimal(text, decimal, out, text.data() + text.size());
}

// ParseNumber, by the fast path where it applies; `readable` as for ReadShortDecimal.
inline bool ParseCellNumber(std::string_view text, double& out, char decimal, const char* readable) {
    return ReadShortDecimal(text, decimal, out, readable) || ParseNumber(text, out, decimal);
}
inline bool ParseCellNumber(std::string_view text, double& out, char decimal) {
    return ParseCellNumber(text, out, decimal, text.data() + text.size());
}
