#include "GeneralFormat.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kPrecision = 15;

// The digits and decimal exponent of a shortest scientific text ("-1.25e-05").
struct Decimal {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

bool ReadScientific(const char* text, const char* end, Decimal& d)
{
    const char* p = text;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (d.count == static_cast<int>(sizeof d.digits))
            return false;
        d.digits[d.count++] = *p;
    }
    if (p == end)
        return false;
    const auto parsed = std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, d.exponent);
    return parsed.ec == std::errc() && parsed.ptr == end;
}

// Rounds the 16 or 17 shortest digits to 15, half away from zero, and drops the trailing zeros.
// False for 16 digits ending in 5: the shortest text is then the midpoint itself and only the
// exact value says which way it rounds.
bool RoundToPrecision(Decimal& d)
{
    const char next = d.digits[kPrecision];
    if (next == '5' && d.count == kPrecision + 1)
        return false;
    d.count = kPrecision;
    if (next >= '5') {
        int i = kPrecision - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
            return true;
        }
        ++d.digits[i];
        d.count = i + 1;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return true;
}

std::size_t WriteFixed(const Decimal& d, char* out)
{
    char* p = out;
    if (d.negative)
        *p++ = '-';
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > d.exponent; --i)
            *p++ = '0';
        std::memcpy(p, d.digits, static_cast<std::size_t>(d.count));
        return static_cast<std::size_t>(p + d.count - out);
    }
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i)
        *p++ = i < d.count ? d.digits[i] : '0';
    if (d.count > whole) {
        *p++ = '.';
        std::memcpy(p, d.digits + whole, static_cast<std::size_t>(d.count - whole));
        p += d.count - whole;
    }
    return static_cast<std::size_t>(p - out);
}

// printf's scientific form: one digit, the others after a point, a signed exponent of at least
// two digits.
std::size_t WriteScientific(const Decimal& d, char* out)
{
    char* p = out;
    if (d.negative)
        *p++ = '-';
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = '.';
        std::memcpy(p, d.digits + 1, static_cast<std::size_t>(d.count - 1));
        p += d.count - 1;
    }
    *p++ = 'e';
    *p++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    if (magnitude < 10)
        *p++ = '0';
    p = std::to_chars(p, p + 4, magnitude).ptr;
    return static_cast<std::size_t>(p - out);
}

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxPower = 22;  // the powers of ten that doubles hold exactly

// The decimal scale k that makes |value| * 10^k a number of 15 whole digits, with that product
// (rounded), or -1 when it would take a power of ten that is not exact.
int FifteenDigitScale(double magnitude, double& product)
{
    // The binary exponent; the guess of the decimal one from it is off by at most one, which the
    // loop corrects.
    const int exponent = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
    int k = 14 - static_cast<int>(std::floor(exponent * 0.30103));
    for (int tries = 0; tries < 3; ++tries) {
        if (k < 0 || k > kMaxPower)
            return -1;
        product = magnitude * kPowers[k];
        if (product < 1e14)
            ++k;
        else if (product >= 1e15)
            --k;
        else
            return k;
    }
    return -1;
}

}  // namespace

std::size_t FormatScaledGeneral15(double value, char* buffer)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return 0;
    double product = 0.0;
    const int k = FifteenDigitScale(magnitude, product);
    if (k < 0)
        return 0;
    // The product is the exact one rounded: it is off by at most half its ulp, and halves are
    // doubles at this size, so a fraction other than exactly one half rounds as the exact one.
    const double whole = std::floor(product);
    const double fraction = product - whole;
    if (fraction == 0.5)
        return 0;
    uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    Decimal d;
    d.negative = std::signbit(value);
    d.exponent = 14 - k;
    if (digits == 1000000000000000u) {
        digits /= 10;
        ++d.exponent;
    }
    if (d.exponent < -4 || d.exponent >= kPrecision)
        return 0;
    d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, digits).ptr - d.digits);
    while (d.digits[d.count - 1] == '0')
        --d.count;
    return WriteFixed(d, buffer);
}

std::size_t FormatShortGeneral15(double value, char* buffer)
{
    // A subnormal's ulp is no longer below 2^-53 of its value, so the argument above fails.
    if (!std::isfinite(value) || (value != 0.0 && std::fabs(value) < DBL_MIN))
        return 0;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    Decimal d;
    if (written.ec != std::errc() || !ReadScientific(text, written.ptr, d))
        return 0;
    if (d.count > kPrecision && !RoundToPrecision(d))
        return 0;
    if (d.exponent < -4 || d.exponent >= kPrecision)
        return WriteScientific(d, buffer);
    return WriteFixed(d, buffer);
}
