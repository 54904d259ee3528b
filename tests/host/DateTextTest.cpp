/*
 * Checks ParseDate, ParseTime and ParseTimestamp, which read ISO text into a number and return
 * whether it was accepted. Dates count days from 1970-01-01, times seconds from midnight,
 * timestamps seconds from 1970-01-01 00:00. Each case picks the function by its kind text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CaseName.h"
#include "host/input/DateText.h"

namespace {

struct DateCase {
    const char* kind;
    std::string text;
    bool ok;
    double value;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.kind << ' ' << c.text; }

class DateText : public testing::TestWithParam<DateCase> {};

TEST_P(DateText, ReadsIsoFormsOnly) {
    const DateCase& c = GetParam();
    const std::function<bool(std::string_view, double&)> parse = std::string(c.kind) == "date" ? ParseDate
                                                                 : std::string(c.kind) == "time" ? ParseTime
                                                                                                 : ParseTimestamp;
    // The preset value shows that a refused text leaves the output untouched.
    double value = -12345;
    EXPECT_EQ(parse(c.text, value), c.ok) << c.kind << " " << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -12345) << c.kind << " " << c.text;
}

// 2000-02-29 gives 10957 days to the start of 2000 plus 59, that is 11016; 12:34:56 gives 45296; a
// leap second is allowed, so 23:59:60.5 gives 86400.5, while 24:00 is refused. Spaces around a
// date are accepted, an offset other than Z is refused, and a date alone is not a timestamp.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateText,
    testing::Values(DateCase{"date", "1970-01-01", true, 0}, DateCase{"date", "1969-12-31", true, -1},
                    DateCase{"date", "2000-02-29", true, 11016}, DateCase{"date", " 2024-12-31 ", true, 20088},
                    DateCase{"date", "1900-02-29", false, 0}, DateCase{"date", "2023-13-01", false, 0},
                    DateCase{"date", "2023-1-01", false, 0}, DateCase{"date", "2023-01-01x", false, 0},
                    DateCase{"date", "01/02/2023", false, 0}, DateCase{"time", "00:00", true, 0},
                    DateCase{"time", "12:34:56", true, 45296}, DateCase{"time", "23:59:60.5", true, 86400.5},
                    DateCase{"time", "24:00", false, 0}, DateCase{"time", "12:60", false, 0}, DateCase{"time", "12:00:00.", false, 0},
                    DateCase{"timestamp", "1970-01-02T00:00:01", true, 86401}, DateCase{"timestamp", "1970-01-01 00:01Z", true, 60},
                    DateCase{"timestamp", "1970-01-01", false, 0}, DateCase{"timestamp", "1970-01-01T00:00+01:00", false, 0}),
    ReadableCaseName());

}  // namespace
