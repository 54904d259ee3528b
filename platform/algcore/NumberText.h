// Locale-independent conversions between doubles and text.
#pragma once

#include <string>
#include <string_view>

// Formats a double with a printf format (default "%.15g"), always with a point as decimal
// separator whatever the process locale.
std::string ReplaceSep(double value, const char* format = "%.15g");

// Parses the whole text as a number (leading/trailing blanks allowed); false otherwise.
bool ParseNumber(std::string_view text, double& out);
