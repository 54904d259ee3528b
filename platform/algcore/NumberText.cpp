/*
 * Converts between doubles and text without depending on the process locale. Parsing trims spaces
 * and tabs, then reads a point number with std::from_chars, or rewrites a short copy of a comma
 * number into point form first. "%.15g" goes through FormatGeneral15, and any other format through
 * snprintf with the locale's separator turned back into a point.
 */
#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "GeneralFormat.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole text must be consumed and the value finite: from_chars accepts "inf" and "nan" but
// isfinite rejects them, and on "0x1A" it stops after the 0, so the end check fails. A lone "+" or
// "+-1" keeps its plus and fails.
bool ParsePointNumber(std::string_view text, double& out) {
    // from_chars takes no leading plus; one plus before a digit or point is fine.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A number with a decimal comma: the comma becomes a point in a copy; a number cannot be long.
bool ParseCommaNumber(std::string_view text, double& out) {
    char copy[128];
    // Texts of 128 or more characters and any text with a point are refused, so "1.234,5" is no
    // number; a second comma refuses too, while "1,5" reads as 1.5.
    if (text.size() >= sizeof copy || text.find('.') != std::string_view::npos) return false;
    std::memcpy(copy, text.data(), text.size());
    bool comma = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (copy[i] != ',') continue;
        if (comma) return false;
        comma = true;
        copy[i] = '.';
    }
    return ParsePointNumber(std::string_view(copy, text.size()), out);
}

}  // namespace

std::size_t FormatGeneral15(double value, char (&buffer)[kGeneral15Size]) {
    // A zero length from either helper means it declined the value, so the next one is tried;
    // std::to_chars with precision 15 is the last resort.
    if (const std::size_t length = FormatScaledGeneral15(value, buffer)) return length;
    if (const std::size_t length = FormatShortGeneral15(value, buffer)) return length;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return static_cast<std::size_t>(result.ptr - buffer);
}

std::string ReplaceSep(double value, const char* format) {
    if (std::strcmp(format, "%.15g") == 0) {
        char buffer[kGeneral15Size];
        return std::string(buffer, FormatGeneral15(value, buffer));
    }
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0) {
        return {};
    }
    // snprintf returns the length it wanted, so output longer than 127 characters is cut to what
    // the buffer holds.
    std::string text(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n)
                                                                           : sizeof buffer - 1);
    // printf follows LC_NUMERIC; put the point back wherever the locale wrote its own separator.
    const char* point = std::localeconv()->decimal_point;
    // The separator may be several bytes; each occurrence becomes one point, and nothing changes
    // when the locale already writes a point.
    if (point != nullptr && *point != '\0' && std::strcmp(point, ".") != 0) {
        std::string_view separator(point);
        std::string fixed;
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, separator.size(), separator) == 0) {
                fixed += '.';
                i += separator.size();
            } else {
                fixed += text[i++];
            }
        }
        text = std::move(fixed);
    }
    return text;
}

bool ParseNumber(std::string_view text, double& out, char decimal) {
    text = TrimBlanks(text);
    return decimal == ',' ? ParseCommaNumber(text, out) : ParsePointNumber(text, out);
}

std::string_view FormatNumber(double value, char (&buffer)[32]) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string NumberToText(double value) {
    char buffer[32];
    return std::string(FormatNumber(value, buffer));
}
