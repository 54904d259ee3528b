#pragma once
// Reading numbers from cell text, locale-independent.

#include <string>
#include <string_view>

// A finite decimal number ("12", "-0.5", "+3", "1e-3", ".5"), spaces and tabs around it allowed.
// "nan", "inf", hexadecimal and anything with trailing characters are not numbers.
bool ParseNumber(std::string_view text, double& value);

// Shortest text that reads back as the same double ("%.17g" quality, no trailing zeros).
std::string_view FormatNumber(double value, char (&buffer)[32]);
