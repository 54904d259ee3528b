// Locale-independent conversions between doubles and text, shared by the library and the npar
// host program so that both read and write numbers the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// printf's "%.15g" of `value` with a point as separator, written into `buffer`; returns the length.
// No locale is consulted, so no separator has to be replaced afterwards.
constexpr std::size_t kGeneral15Size = 64;
std::size_t FormatGeneral15(double value, char (&buffer)[kGeneral15Size]);

// Formats a double with a printf format (default "%.15g"), always with a point as decimal
// separator whatever the process locale.
std::string ReplaceSep(double value, const char* format = "%.15g");

// A finite decimal number ("12", "-0.5", "+3", "1e-3", ".5"), spaces and tabs around it allowed.
// "nan", "inf", hexadecimal and anything with trailing characters are not numbers; `out` is
// left unchanged then. `decimal` is the decimal mark (a point, or a comma for files written so);
// with a comma, a point makes the text no number.
bool ParseNumber(std::string_view text, double& out, char decimal = '.');

// Shortest text that reads back as the same double ("%.17g" quality, no trailing zeros).
std::string_view FormatNumber(double value, char (&buffer)[32]);
std::string NumberToText(double value);
