// The fast path for short decimals gives the double std::from_chars gives, bit for bit, and
// leaves every other text (and every verdict on what is a number) to the full reader.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "algcore/NumberText.h"
#include "host/input/ShortDecimal.h"

namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The double from_chars reads from the whole text (the fast path's texts need no trimming).
double FromChars(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

struct EdgeCase {
    const char* text;
    bool fast;  // the fast path takes it
};

TEST(ShortDecimal, EdgeCasesAgreeWithTheFullReader) {
    const EdgeCase cases[] = {
        {"9007199254740992", true},    // 2^53
        {"9007199254740993", false},   // 2^53 + 1: rounds to even
        {"-9007199254740992", true},
        {"900719925474099.3", false},  // w = 2^53 + 1 with a decimal
        {"900719925474099.2", true},
        {"1234567890123456789", false},    // 19 digits above 2^53
        {"0000000000000000001", true},     // 19 digits
        {"00000000000000000001", false},   // 20 digits
        {"0.000000000000000001", true},
        {"1e22", true},
        {"1e23", false},
        {"1e-22", true},
        {"1e-23", false},
        {"123.456e20", true},   // q = 17
        {"123.456e-20", false}, // q = -23
        {"4.35e+10", true},
        {"7E-3", true},
        {"1.500000", true},
        {"2.50000000000000000000", false},  // 21 digits with the trailing zeros
        {"-0", true},
        {"-0.000", true},
        {"0", true},
        {"000123.4500", true},
        {"5.424", true},
        {"275.8", true},
        {"0.1", true},
        {"0.3", true},
        {"-0.211189", true},
        {"1e300", false},
        {"1e0005", true},
        {"1e00005", false},
        {"+1.5", false},
        {" 1.5", false},
        {"1.5\t", false},
        {".5", false},
        {"5.", false},
        {"1e", false},
        {"1e+", false},
        {"-", false},
        {"", false},
        {"1,5", false},
        {"0x10", false},
        {"inf", false},
        {"nan", false},
        {"1.2.3", false},
        {"--1", false},
        {"1e5x", false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.text);
        double fast = -1.0;
        EXPECT_EQ(ReadShortDecimal(c.text, '.', fast), c.fast);
        double full = -2.0, cell = -3.0;
        const bool number = ParseNumber(c.text, full);
        ASSERT_EQ(ParseCellNumber(c.text, cell, '.'), number);
        if (number) {
            EXPECT_EQ(Bits(cell), Bits(full));
        }
        if (c.fast) {
            EXPECT_EQ(Bits(fast), Bits(FromChars(c.text)));
        }
    }
}

TEST(ShortDecimal, DecimalCommaReadsAsTheFullReaderDoes) {
    for (const char* text : {"3,25", "-0,5", "12", "1,5e3", "1.5", "1,2,3", ",5", "1,"}) {
        SCOPED_TRACE(text);
        double full = -2.0, cell = -3.0;
        const bool number = ParseNumber(text, full, ',');
        ASSERT_EQ(ParseCellNumber(text, cell, ','), number);
        if (number) {
            EXPECT_EQ(Bits(cell), Bits(full));
        }
    }
}

// A decimal as data files write them: up to 17 significant digits, 0-10 decimals, a sign now and
// then, some with leading zeros, some with an exponent.
std::string RandomDecimal(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 9), decimals(0, 10), exponent(-40, 40), percent(0, 99);
    const int fraction = decimals(random);
    const int whole = std::uniform_int_distribution<int>(percent(random) < 30 ? 0 : 1, std::max(1, 17 - fraction))(random);
    std::string text = percent(random) < 40 ? "-" : "";
    if (whole == 0) text += '0';
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + digit(random));
    if (fraction > 0) text += '.';
    for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + digit(random));
    if (percent(random) < 15) text += (percent(random) < 50 ? "e" : "E") + std::to_string(exponent(random));
    return text;
}

TEST(ShortDecimal, RandomDecimalsGiveFromCharsBitForBit) {
    std::mt19937_64 random(20261213);
    constexpr int kTexts = 4'000'000;
    int taken = 0, mismatches = 0;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = RandomDecimal(random);
        double fast = 0.0;
        if (!ReadShortDecimal(text, '.', fast)) continue;
        ++taken;
        if (Bits(fast) != Bits(FromChars(text)) && ++mismatches <= 10) ADD_FAILURE() << text;
    }
    EXPECT_EQ(mismatches, 0);
    // The shapes above are mostly within the fast path's bounds: it must have been exercised.
    EXPECT_GT(taken, kTexts / 2);
}

}  // namespace
