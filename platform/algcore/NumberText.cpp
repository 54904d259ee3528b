#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

std::string FormatGeneral15(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ReplaceSep(double value, const char* format) {
    if (std::strcmp(format, "%.15g") == 0) {
        return FormatGeneral15(value);
    }
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n < 0) {
        return {};
    }
    std::string text(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n)
                                                                           : sizeof buffer - 1);
    // printf follows LC_NUMERIC; put the point back wherever the locale wrote its own separator.
    const char* point = std::localeconv()->decimal_point;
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

bool ParseNumber(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}
