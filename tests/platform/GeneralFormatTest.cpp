#include "algcore/GeneralFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <cstdlib>
#include <string>

#include "algcore/NumberText.h"

namespace {

std::string Printf15(double value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Whenever a fast path answers, its text is printf's; whatever they decline, the document's
// formatting still writes as printf does. `answered` counts the shortest-digits path, `scaled`
// the scaled one.
void ExpectPrintf(double value, int& answered, int* scaled = nullptr)
{
    char buffer[32];
    const std::size_t length = FormatShortGeneral15(value, buffer);
    if (length > 0) {
        ++answered;
        ASSERT_EQ(std::string(buffer, length), Printf15(value)) << std::hexfloat << value;
    }
    if (const std::size_t scaledLength = FormatScaledGeneral15(value, buffer)) {
        if (scaled != nullptr) ++*scaled;
        ASSERT_EQ(std::string(buffer, scaledLength), Printf15(value)) << "scaled " << std::hexfloat << value;
    }
    ASSERT_EQ(ReplaceSep(value), Printf15(value)) << std::hexfloat << value;
}

TEST(GeneralFormatTest, EdgesOfTheFifteenDigitsAndOfTheNotations)
{
    const double cases[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.0001, 0.00012345, 0.00001, 1.5e-5, 9.99999e-5,
                            123456789012345.0, 999999999999999.0, 1e15, 1e15 + 2, 1234567890123456.0, 1e14,
                            99999999999999.9, 100000000000000.0, 0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 5e-324,
                            DBL_MIN, DBL_MAX, -DBL_MAX, 1e300, 1e-300, 1e22, 1e23, 9007199254740993.0,
                            -0.211189, 5.035482, -5.42595, 0.000526455655799979, 12.5, 1250000.0, 3e-5,
                            123.456, 0.999999999999999, 0.9999999999999999, 9.999999999999995,
                            std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    int answered = 0;
    for (double value : cases) {
        ExpectPrintf(value, answered);
        ExpectPrintf(std::nextafter(value, 0.0), answered);
        ExpectPrintf(std::nextafter(value, INFINITY), answered);
    }
    EXPECT_GT(answered, 30);  // the listed values; their neighbours need 16 or 17 digits
}

// Short decimals of every size (the values data files hold), whole numbers up to and past 15
// digits, and raw bit patterns, which mostly need 17 digits.
TEST(GeneralFormatTest, RandomValuesOfEveryShape)
{
    std::mt19937_64 random(15);
    std::uniform_int_distribution<int64_t> mantissa(0, 999999999999999);
    std::uniform_int_distribution<int> digits(1, 16);
    std::uniform_int_distribution<int> scale(-30, 30);
    int answered = 0;
    int scaled = 0;
    for (int i = 0; i < 300000; ++i) {
        const int64_t m = mantissa(random) % static_cast<int64_t>(std::pow(10.0, digits(random)));
        const double decimal = static_cast<double>(m) * std::pow(10.0, scale(random));
        ExpectPrintf(decimal, answered, &scaled);
        ExpectPrintf(-static_cast<double>(m) / 1e6, answered, &scaled);
        ExpectPrintf(static_cast<double>(m) * 37.0, answered, &scaled);
        ExpectPrintf(std::bit_cast<double>(random()), answered, &scaled);
    }
    EXPECT_GT(answered, 600000);
    EXPECT_GT(scaled, 400000);  // most values of the first three shapes are in fixed notation
}

// Values whose shortest text has 16 or 17 digits (computed interval midpoints, quotients) are
// rounded from those digits; only a 16-digit text ending in 5, a midpoint of the 15-digit grid,
// is left to the exact path. Carries that add a digit and switch the notation are included.
TEST(GeneralFormatTest, SixteenAndSeventeenDigitsRoundAsPrintfDoes)
{
    const double cases[] = {0.0190565170418518, 0.1 + 0.7, 1.0 / 7.0, 2.0 / 3.0, 99999.99999999999,
                            0.99999999999999994, 9.9999999999999991e-5, 9.99999999999999e14 + 0.5,
                            999999999999999.9, 99999999999999.99, 1.0000000000000002, 1.2345678901234565,
                            -0.00012345678901234567, 123456789012345.67, 4.35e-5 / 3.0};
    int answered = 0;
    for (double value : cases) {
        ExpectPrintf(value, answered);
        ExpectPrintf(-value, answered);
    }
    EXPECT_GE(answered, 2 * 13);

    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int longOnes = 0;
    int scaled = 0;
    answered = 0;
    for (int i = 0; i < 200000; ++i) {
        const double value = std::ldexp(unit(random), static_cast<int>(random() % 200) - 100);
        char shortest[32];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
        if (std::string(shortest, end).find('e') < 17) continue;  // 15 digits or fewer
        ++longOnes;
        ExpectPrintf(value, answered, &scaled);
    }
    ASSERT_GT(longOnes, 150000);
    EXPECT_GT(scaled, longOnes / 20);  // those from 1e-4 up
    EXPECT_GT(answered, longOnes * 9 / 10);  // one 16-digit text in ten ends in 5
}

// The scaled path writes its 15 digits whole and cuts the trailing zeros: every length of the
// significant digits at every position of the point, signs, zeros inside the digits, and the
// products at the edges of [1e14, 1e15) where the power of ten guessed from the binary exponent
// is one too high. Each of these must be answered by the scaled path itself.
TEST(GeneralFormatTest, ScaledPathAtEveryLengthAndPointPosition)
{
    const std::string digitSets[] = {"123456789012345", "100000000000001", "999999999999999", "500000000000000",
                                     "102030405060708", "900000000000009"};
    for (const std::string& digits : digitSets) {
        for (std::size_t count = 1; count <= digits.size(); ++count) {
            for (int exponent = -4; exponent <= 14; ++exponent) {
                const std::string text = digits.substr(0, 1) + "." + digits.substr(1, count - 1) + "e" + std::to_string(exponent);
                for (const double value : {std::strtod(text.c_str(), nullptr), -std::strtod(text.c_str(), nullptr)}) {
                    char buffer[32];
                    const std::size_t length = FormatScaledGeneral15(value, buffer);
                    ASSERT_GT(length, 0u) << text;
                    EXPECT_EQ(std::string(buffer, length), Printf15(value)) << text;
                }
            }
        }
    }
    // Binary exponents whose decimal guess overshoots, and the next doubles around each decade.
    int answered = 0;
    for (int exponent = -14; exponent <= 49; ++exponent) {
        for (const double mantissa : {1.0, 1.25, 1.5, 1.6, 1.75, 1.9990234375, std::nextafter(2.0, 0.0)}) {
            const double value = std::ldexp(mantissa, exponent);
            ExpectPrintf(value, answered);
            ExpectPrintf(-value, answered);
        }
    }
    for (int decade = -4; decade <= 15; ++decade) {
        double value = std::pow(10.0, decade);
        for (int step = 0; step < 4; ++step, value = std::nextafter(value, 0.0)) ExpectPrintf(value, answered);
    }
}

}  // namespace
