// The fast path for short decimals gives the double std::from_chars gives, bit for bit, and
// leaves every other text (and every verdict on what is a number) to the full reader.

#include <gtest/gtest.h>

#include <algorithm>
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

// A decimal of 1-19 digits with the point at any place (or none), a sign now and then, and an
// exponent now and then: every length of the digit runs that are read eight at a time.
std::string RandomDigitRun(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 9), length(1, 19), percent(0, 99), exponent(-25, 25);
    const int digits = length(random);
    const int point = std::uniform_int_distribution<int>(0, digits)(random);  // digits before it; `digits`: no point
    std::string text = percent(random) < 30 ? "-" : "";
    for (int i = 0; i < digits; ++i) {
        if (i == point && i > 0) text += '.';
        text += static_cast<char>('0' + digit(random));
    }
    if (percent(random) < 10) text += "e" + std::to_string(exponent(random));
    return text;
}

std::string WithMark(std::string text, char mark) {
    std::replace(text.begin(), text.end(), '.', mark);
    return text;
}

// The common shape is read eight digits at a time where the bytes after the text may be read:
// what follows (a delimiter, digits, a decimal mark, a line break, nothing readable) changes
// neither the verdict nor the double, which are those of reading a digit at a time, from_chars's.
TEST(ShortDecimal, BytesAfterTheTextChangeNothing) {
    std::mt19937_64 random(1213);
    const std::string followers[] = {"", ";7;1.5;2;3;4;5;6;7;8;9", "12345678901234567890", ".5e3;1;2;3;4;5;6;7;8;9", "\r\n-0.5;1;2;3;4;5;6;7;8"};
    int mismatches = 0;
    for (int i = 0; i < 300'000; ++i) {
        const std::string point = RandomDigitRun(random);
        for (const char mark : {'.', ','}) {
            const std::string text = WithMark(point, mark);
            double expected = 0.0;
            const bool fast = ReadShortDecimal(text, mark, expected);  // nothing after the text: a digit at a time
            if (fast && Bits(expected) != Bits(FromChars(point)) && ++mismatches <= 10) ADD_FAILURE() << text;
            for (const std::string& follower : followers) {
                const std::string buffer = text + WithMark(follower, mark);
                double value = 0.0;
                const bool taken = ReadShortDecimal(std::string_view(buffer).substr(0, text.size()), mark, value, buffer.data() + buffer.size());
                if ((taken != fast || (fast && Bits(value) != Bits(expected))) && ++mismatches <= 10) {
                    ADD_FAILURE() << text << " followed by " << follower;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Digit runs of every length around the eight-byte steps, with the point at every place, followed
// by readable digits that are no part of them.
TEST(ShortDecimal, EveryDigitRunLengthAndPointPlace) {
    const std::string digits = "9876543210123456789";
    for (std::size_t length = 1; length <= digits.size(); ++length) {
        for (std::size_t point = 0; point <= length; ++point) {
            for (const char* sign : {"", "-"}) {
                const bool inside = point > 0 && point < length;
                const std::string text = sign + digits.substr(0, point) + (inside ? "." : "") + digits.substr(point, length - point);
                const std::string buffer = text + "01234567890123456789";
                double value = 0.0;
                const bool taken = ReadShortDecimal(std::string_view(buffer).substr(0, text.size()), '.', value, buffer.data() + buffer.size());
                SCOPED_TRACE(text);
                EXPECT_EQ(taken, length <= 15);  // 9876543210123456 (16 digits) is past 2^53
                if (taken) {
                    EXPECT_EQ(Bits(value), Bits(FromChars(text)));
                }
            }
        }
    }
}

}  // namespace
