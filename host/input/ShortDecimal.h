#pragma once
// Clinger's fast path for reading a decimal number (W. D. Clinger, "How to read floating point
// numbers accurately", PLDI 1990, section 3): when the decimal significand w has at most 19
// digits with w <= 2^53 and the decimal exponent q has |q| <= 22, both w and 10^|q| are exact
// doubles, so w * 10^q (or w / 10^-q) in one IEEE operation is the correctly rounded value, the
// one std::from_chars gives. Most cells of a data file have this shape; the rest go to the full
// reader (ParseNumber), which also decides what is no number.

#include <cstdint>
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

}  // namespace short_decimal

// The value of `text` when it is exactly [-]digits[<mark>digits][(e|E)[+|-]digits] within the
// fast path's bounds; false (and `out` untouched) for anything else, which need not be no number.
// `decimal` is the decimal mark as ParseNumber takes it (a comma, otherwise a point).
inline bool ReadShortDecimal(std::string_view text, char decimal, double& out) {
    using namespace short_decimal;
    const char mark = decimal == ',' ? ',' : '.';
    const char* at = text.data();
    const char* const end = at + text.size();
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
    const double value = q < 0 ? static_cast<double>(w) / kPowersOfTen[-q] : static_cast<double>(w) * kPowersOfTen[q];
    out = negative ? -value : value;
    return true;
}

// ParseNumber, by the fast path where it applies.
inline bool ParseCellNumber(std::string_view text, double& out, char decimal) {
    return ReadShortDecimal(text, decimal, out) || ParseNumber(text, out, decimal);
}
