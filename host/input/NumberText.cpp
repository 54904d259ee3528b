/*
 * Converts between cell text and doubles without a locale. ParseNumber trims spaces and tabs,
 * drops one leading plus, and needs fast_float to consume all of the rest and give a finite value.
 * FormatNumber writes the shortest round-trip text with std::to_chars.
 */
#include "host/input/NumberText.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>

bool ParseNumber(std::string_view text, double& value) {
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    // fast_float takes no leading plus; one plus before a digit or point is fine.
    if (last - first > 1 && text[first] == '+' && text[first + 1] != '-' && text[first + 1] != '+') ++first;
    if (first == last) return false;
    double parsed = 0;
    const auto result = fast_float::from_chars(text.data() + first, text.data() + last, parsed);
    // Text out of range, such as "1e400", fails either through the error code or the finite check.
    if (result.ec != std::errc() || result.ptr != text.data() + last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::string_view FormatNumber(double value, char (&buffer)[32]) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The returned view points into `buffer`, which must outlive it.
    return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}
