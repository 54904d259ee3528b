#include "algcore/GeneralFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "algcore/NumberText.h"

namespace {

std::string Printf15(double value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Whenever the short path answers, its text is printf's; whatever it declines, the document's
// formatting still writes as printf does.
void ExpectPrintf(double value, int& answered)
{
    char buffer[32];
    const std::size_t length = FormatShortGeneral15(value, buffer);
    if (length > 0) {
        ++answered;
        ASSERT_EQ(std::string(buffer, length), Printf15(value)) << std::hexfloat << value;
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
// digits, and raw bit patterns, which mostly need 17 digits and are declined.
TEST(GeneralFormatTest, RandomValuesOfEveryShape)
{
    std::mt19937_64 random(15);
    std::uniform_int_distribution<int64_t> mantissa(0, 999999999999999);
    std::uniform_int_distribution<int> digits(1, 16);
    std::uniform_int_distribution<int> scale(-30, 30);
    int answered = 0;
    for (int i = 0; i < 300000; ++i) {
        const int64_t m = mantissa(random) % static_cast<int64_t>(std::pow(10.0, digits(random)));
        const double decimal = static_cast<double>(m) * std::pow(10.0, scale(random));
        ExpectPrintf(decimal, answered);
        ExpectPrintf(-static_cast<double>(m) / 1e6, answered);
        ExpectPrintf(static_cast<double>(m) * 37.0, answered);
        ExpectPrintf(std::bit_cast<double>(random()), answered);
    }
    EXPECT_GT(answered, 600000);
}

}  // namespace
