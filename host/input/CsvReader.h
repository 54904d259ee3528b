#pragma once
// Reads CSV files (RFC 4180): a header row naming the columns, then one record per row.
//
// - Fields are separated by the format's delimiter: a comma, semicolon or tab, by default the
//   one the header line holds most often (a .tsv file: tab). Records end with LF or CRLF.
//   Empty lines are skipped.
// - A field in double quotes may hold delimiters, line breaks and doubled quotes ("" is one
//   quote). A quote inside an unquoted field is kept as a character.
// - The text is UTF-8; a leading byte-order mark is dropped; invalid UTF-8, NUL and other
//   control characters (tab and line breaks aside) and U+FFFE/U+FFFF are errors, since the
//   result document could not carry them.
// - A cell is missing when it is empty (quoted or not), an unquoted NA (as R writes it) or an
//   unquoted marker of the format's list; a quoted "NA" is the text NA.
// - A header whose first cell is empty (R's write.csv with row names) makes the first column
//   the records' row labels, kept apart from the columns.
// - Every record must have as many fields as the header; header names must be non-empty and
//   distinct.
// Errors are InputErrors naming the file, line and column; a text fault anywhere in the file is
// reported before a fault of the records' structure.
//
// A file is mapped and read once, front to back, keeping only the columns chosen; a large one is
// read in two halves at once (split at a line break, and read again in one piece should a quoted
// field span the split), which gives the same table. A column kept as numbers that meets a cell
// that is no number is kept as texts from there on; only the records before it are read again.

#include <string>
#include <string_view>

#include "host/input/CsvTable.h"

CsvTable ReadCsvFile(const std::string& path, const CsvFormat& format = {}, const CsvColumnChoice& choice = {});

// Reads everything from the open descriptor `fd` (standard input); `name` names it in errors.
CsvTable ReadCsvStream(int fd, const std::string& name, const CsvFormat& format = {}, const CsvColumnChoice& choice = {});

// Parses text already in memory; `fileName` names it in error texts.
CsvTable ParseCsvText(std::string_view text, const std::string& fileName, const CsvFormat& format = {}, const CsvColumnChoice& choice = {});
