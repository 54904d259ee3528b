/*
 * Parses ISO dates, times and timestamps into day or second counts, with no time-zone handling.
 * The three public parsers trim spaces and tabs and then call the Take helpers. Each helper
 * consumes a field from the front of the view. A parse succeeds only when nothing is left over,
 * and the output is written only on success.
 */
#include "host/input/DateText.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "algcore/NumberText.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Exactly `digits` decimal digits at the front of `text`, consumed.
bool TakeDigits(std::string_view& text, std::size_t digits, int& value) {
    // All digits are checked first, so from_chars cannot fail and a sign is refused; four digits
    // always fit in an int.
    if (text.size() < digits) return false;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must already be 1 to 12. February has 29 days in leap years, so 2000 is leap but 1900
    // is not.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Example 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080,
    // and 584388 + 135080 − 719468 gives 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool TakeDate(std::string_view& text, double& days) {
    int year = 0, month = 0, day = 0;
    if (!TakeDigits(text, 4, year) || !TakeChar(text, '-') || !TakeDigits(text, 2, month) || !TakeChar(text, '-') ||
        !TakeDigits(text, 2, day)) {
        return false;
    }
    // The month test comes first, so DaysInMonth never indexes outside its table.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    days = static_cast<double>(DaysFromCivil(year, month, day));
    return true;
}

bool TakeTime(std::string_view& text, double& seconds) {
    int hour = 0, minute = 0, second = 0;
    if (!TakeDigits(text, 2, hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, minute)) return false;
    double fraction = 0;
    if (TakeChar(text, ':')) {
        if (!TakeDigits(text, 2, second)) return false;
        if (!text.empty() && text.front() == '.') {
            // Seconds are optional. A fraction needs at least one digit after the dot, and it is
            // read as "0" plus the dot and digits, for example "0.25".
            std::size_t length = 1;
            while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
            if (length == 1) return false;
            ParseNumber(std::string("0") + std::string(text.substr(0, length)), fraction);
            text.remove_prefix(length);
        }
    }
    // Example: 13:45:30.25 gives 46800 + 2700 + 30 + 0.25 = 49530.25 seconds.
    if (hour > 23 || minute > 59 || second > 60) return false;  // 60: a leap second
    seconds = hour * 3600.0 + minute * 60.0 + second + fraction;
    return true;
}

}  // namespace

bool ParseDate(std::string_view text, double& days) {
    text = Trim(text);
    double value = 0;
    if (!TakeDate(text, value) || !text.empty()) return false;
    days = value;
    return true;
}

bool ParseTime(std::string_view text, double& seconds) {
    text = Trim(text);
    double value = 0;
    if (!TakeTime(text, value) || !text.empty()) return false;
    seconds = value;
    return true;
}

bool ParseTimestamp(std::string_view text, double& seconds) {
    text = Trim(text);
    double days = 0, time = 0;
    if (!TakeDate(text, days)) return false;
    // Date and time may be joined only by T or a single space, and the Z after the time is
    // optional.
    if (!TakeChar(text, 'T') && !TakeChar(text, ' ')) return false;
    if (!TakeTime(text, time)) return false;
    TakeChar(text, 'Z');
    if (!text.empty()) return false;
    seconds = days * 86400.0 + time;
    return true;
}
