#include "GeneralFormat.h"

#include <cfloat>
#include <charconv>
#include <cmath>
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

}  // namespace

std::size_t FormatShortGeneral15(double value, char* buffer)
{
    // A subnormal's ulp is no longer below 2^-53 of its value, so the argument above fails.
    if (!std::isfinite(value) || (value != 0.0 && std::fabs(value) < DBL_MIN))
        return 0;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    Decimal d;
    if (written.ec != std::errc() || !ReadScientific(text, written.ptr, d) || d.count > kPrecision)
        return 0;
    if (d.exponent < -4 || d.exponent >= kPrecision) {
        // The shortest scientific text has no trailing zeros and a two-digit exponent at least.
        const auto length = static_cast<std::size_t>(written.ptr - text);
        std::memcpy(buffer, text, length);
        return length;
    }
    return WriteFixed(d, buffer);
}
