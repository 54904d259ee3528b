#pragma once
// Text columns across the ranges of a file read in parts: codes joined in file order, and number
// columns that met a text made whole text columns.

#include <cstddef>
#include <vector>

#include "host/input/CsvParser.h"

// Appends the first `count` codes of `from` to `to`, each text added to `to`'s dictionary when it
// first occurs, so the dictionary keeps the order in which texts first appear.
void AppendCodes(ParsedColumn& to, const ParsedColumn& from, std::size_t count);

// Every number column of `ranges` that met a cell that is no number in any range becomes a text
// column in the first range (the others' parts emptied): the records that were read as numbers
// are read again as texts, those of two ranges at once.
void TurnColumnsToTexts(const ParseSetup& setup, std::vector<ParsedRange>& ranges);
