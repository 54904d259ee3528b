#pragma once
// Reads a small text file (model or parameter document) whole.

#include <string>

// Throws InputError naming the file when it cannot be read; `what` says which file it is
// ("model file", "parameter document").
std::string ReadTextFile(const std::string& path, const std::string& what);
