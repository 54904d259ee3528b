#pragma once
// Reading one column of a printed text table back, for the plan and summary printers' tests.

#include <cstddef>
#include <sstream>
#include <string>

// The text of one table column (its characters from `offset`, `width` wide), line after line,
// with runs of blanks squeezed: wrapped cells then read as the sentences they hold.
inline std::string Column(const std::string& output, std::size_t offset, std::size_t width) {
    std::istringstream lines(output);
    std::string text;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > offset) text += " " + line.substr(offset, width);
    std::string squeezed;
    for (char c : text)
        if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed += c;
    return squeezed;
}
