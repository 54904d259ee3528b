/*
 * Text helpers shared by the host's printers. SubstitutePlaceholders fills %k marks of a pattern
 * from a list of values and can report which values went unused. DisplayValue shortens numeric
 * text for reading and leaves other text alone. ScreenLabel cuts long names for the screen at a
 * UTF-8 character boundary.
 */
#include "host/present/DisplayText.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "algcore/NumberText.h"

std::string SubstitutePlaceholders(const std::string& pattern, const std::vector<std::string>& values,
                                   std::vector<std::size_t>* unused) {
    std::vector<bool> used(values.size(), false);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t end = i + 1;
        // Takes the whole digit run after '%', so "%12" means value 12, not value 1 followed by
        // "2".
        while (pattern[i] == '%' && end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
            ++end;
        // A character that does not start a %k mark, including a '%' before a non-digit as in
        // "(%1%)", is copied as it is.
        if (end == i + 1) {
            out += pattern[i];
            continue;
        }
        const std::size_t index = std::stoul(pattern.substr(i + 1, end - i - 1));
        if (index < values.size()) {
            out += values[index];
            used[index] = true;
        } else {
            // A mark with no value is kept as written. Example: "%0 and %5" with two values gives
            // "x and %5", and value 1 is reported as unused.
            out += pattern.substr(i, end - i);
        }
        // Skips the digits just consumed; the loop's ++i then moves past the mark.
        i = end - 1;
    }
    if (unused)
        for (std::size_t k = 0; k < values.size(); ++k)
            if (!used[k]) unused->push_back(k);
    return out;
}

std::string DisplayValue(const std::string& text) {
    if (text == "__MISSING__") return "n/a";
    double value = 0;
    // Text with a space or a tab is never treated as a number, even when its start would parse.
    if (text.find_first_of(" \t") != std::string::npos || !ParseNumber(text, value)) return text;
    char buffer[32];
    // Whole numbers (counts, category codes) are shown in full, not in exponent form.
    if (value == static_cast<double>(static_cast<long long>(value)) && value > -1e15 && value < 1e15)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string ScreenLabel(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The length reported is the full byte count. Example: a 300-byte text with limit 120 keeps at
    // most 120 bytes plus "... (300 bytes in all)".
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes in all)";
}
