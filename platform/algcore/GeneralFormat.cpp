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
// (rounded), or -1 when it would take a power of ten that is not exact. Only one k puts the
// rounded product in [1e14, 1e15), so how it is found does not change the result.
int FifteenDigitScale(double magnitude, double& product)
{
    // floor(e * log10(2)) for the binary exponent e (78913 / 2^18 is log10(2) to 6 digits, exact
    // enough for |e| < 1650): the product is then at least 1e14 and less than 2e15, and when it
    // reaches 1e15 the next lower power is the one. Both are computed, so that which one holds is
    // not a branch to predict.
    const int exponent = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
    int k = 14 - ((exponent * 78913) >> 18);
    if (k >= 1 && k <= kMaxPower) {
        const double high = magnitude * kPowers[k];
        const double low = magnitude * kPowers[k - 1];
        const bool over = high >= 1e15;
        product = over ? low : high;
        if (product >= 1e14 && product < 1e15)
            return k - (over ? 1 : 0);
    }
    // Rounding at the edges of the range: search from the guess.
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

// "00".."99": two digits per division, as in most integer-to-text conversions.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Writes `value` (below 10000) as exactly four digits, leading zeros included.
void WriteFour(uint32_t value, char* out)
{
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// The number of '0's that end the 15 digits at `text`, which do not start with one: eight
// characters at a time, the last of them in the highest byte of a little-endian word.
int TrailingZeros(const char* text)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kZeros = 0x3030303030303030u;
        uint64_t tail;
        std::memcpy(&tail, text + 7, 8);
        if ((tail ^= kZeros) != 0)
            return std::countl_zero(tail) / 8;
        uint64_t head;  // text[0..7]; text[7] is a '0' here and text[0] is not
        std::memcpy(&head, text, 8);
        return 7 + std::countl_zero(head ^ kZeros) / 8;
    }
    int zeros = 0;
    for (int i = kPrecision - 1; text[i] == '0'; --i)
        ++zeros;
    return zeros;
}

// Writes the fixed-notation text of digits * 10^(exponent - 14) (digits has exactly 15 of them,
// -4 <= exponent < 15) without trailing zeros, into `out` (at least 32 bytes). The 15 digits are
// written whole, then cut; copies move 16 bytes at a time, past the text's end but within the
// buffers.
std::size_t WriteFifteenDigits(uint64_t digits, int exponent, bool negative, char* out)
{
    char text[32] = {};
    // Four independent groups of at most four digits, so that the divisions do not wait on
    // each other.
    const auto high = static_cast<uint32_t>(digits / 100000000u);
    const auto low = static_cast<uint32_t>(digits % 100000000u);
    const uint32_t top = high / 10000u;
    text[0] = static_cast<char>('0' + top / 100u);
    std::memcpy(text + 1, kDigitPairs + 2 * (top % 100u), 2);
    WriteFour(high % 10000u, text + 3);
    WriteFour(low / 10000u, text + 7);
    WriteFour(low % 10000u, text + 11);
    const int count = kPrecision - TrailingZeros(text);
    char* p = out;
    *p = '-';
    p += negative ? 1 : 0;
    if (exponent < 0) {
        std::memcpy(p, "0.000000", 8);
        p += 1 - exponent;
        std::memcpy(p, text, 16);
        return static_cast<std::size_t>(p + count - out);
    }
    const int wholeDigits = exponent + 1;
    std::memcpy(p, text, 16);
    p += wholeDigits;
    if (count > wholeDigits) {
        *p++ = '.';
        std::memcpy(p, text + wholeDigits, 16);
        p += count - wholeDigits;
    }
    return static_cast<std::size_t>(p - out);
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
    // The product is positive and below 2^53: truncation is its floor, and the difference exact.
    uint64_t digits = static_cast<uint64_t>(product);
    const double fraction = product - static_cast<double>(digits);
    if (fraction == 0.5)
        return 0;
    digits += fraction > 0.5 ? 1 : 0;
    int exponent = 14 - k;
    if (digits == 1000000000000000u) {
        digits /= 10;
        ++exponent;
    }
    if (exponent < -4 || exponent >= kPrecision)
        return 0;
    return WriteFifteenDigits(digits, exponent, std::signbit(value), buffer);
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
