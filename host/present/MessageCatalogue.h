#pragma once
// The texts of the library's message codes, in words an analyst can act on.

#include <string>
#include <vector>

// The text of `code` with its arguments put in for "%0", "%1", ...: name lists joined with
// " ," are shown as "a, b"; the library's test labels ("ChiSquare") as test names; long
// decimals are shortened. Arguments the text does not place are appended in brackets, so
// nothing the library said is lost. An unknown code gives "message <code>".
std::string MessageText(int code, const std::vector<std::string>& args);
