#pragma once
// Small text mechanics shared by the host's printers: placeholders and numbers as shown to users.

#include <cstddef>
#include <string>
#include <vector>

// Replaces "%k" in `pattern` by values[k]; a "%k" without a value stays as written. When
// `unused` is given it receives the indices of the values the pattern does not mention.
std::string SubstitutePlaceholders(const std::string& pattern, const std::vector<std::string>& values,
                                   std::vector<std::size_t>* unused = nullptr);

// A number as an analyst reads it: at most six significant digits ("33.3333333333333" -> "33.3333");
// "__MISSING__" as "n/a"; text that is not a plain number (names, ">0.2") is returned unchanged.
std::string DisplayValue(const std::string& text);

// A name or value as shown on screen: one longer than `limit` bytes keeps its start (cut at a
// character boundary) and says how long it was. Documents and tidy results keep the whole text.
std::string ScreenLabel(const std::string& text, std::size_t limit = 120);
