#pragma once
// Reads CSV files (RFC 4180): a header row naming the columns, then one record per row.
//
// - Fields are separated by commas; records end with LF or CRLF. Empty lines are skipped.
// - A field in double quotes may hold commas, line breaks and doubled quotes ("" is one quote).
//   A quote inside an unquoted field is kept as a character.
// - The text is UTF-8; a leading byte-order mark is dropped; invalid UTF-8 is an error.
// - A cell is missing when it is empty (quoted or not) or is an unquoted NA (as R writes it); a
//   quoted "NA" is the text NA.
// - Every record must have as many fields as the header; header names must be non-empty and
//   distinct.
// Errors are InputErrors naming the file, line and column.

#include <string>
#include <string_view>

#include "host/input/CsvTable.h"

CsvTable ReadCsvFile(const std::string& path);

// Parses text already in memory; `fileName` names it in error texts.
CsvTable ParseCsvText(std::string_view text, const std::string& fileName);
