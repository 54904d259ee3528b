#pragma once
// The CSV grammar over a range of records (CsvReader.h describes it): each field is kept as a
// number, kept as a text, or only checked, as its column asks. One parser reads one range, so
// two may read two halves of a file at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/CsvSource.h"
#include "host/input/RowLines.h"
#include "host/input/TextDictionary.h"

enum class CellMode : std::uint8_t { Skip, Number, Text };

struct ParsedColumn {
    CellMode mode = CellMode::Skip;
    // Number: a cell was no number, so the column holds texts from that record on, and the
    // `textsFrom` records before it (those starting before `textsFromOffset`) are read again.
    bool notNumbers = false;
    std::size_t textsFrom = 0;
    std::size_t textsFromOffset = 0;
    std::vector<double> numbers;
    std::vector<std::int32_t> codes;
    TextDictionary texts;
};

// A fault with its place: `line` counts from the range's first line; `column` 0 names no column.
struct CsvFault {
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string message;
};

struct ParsedRange {
    std::vector<ParsedColumn> columns;
    std::size_t begin = 0;        // where the range's first record starts
    RowLines lines;               // relative to the range's first line
    std::size_t end = 0;          // where the next record would start
    std::uint64_t endLine = 1;    // its line, relative
    std::optional<CsvFault> fault;       // the first structural fault
    std::size_t textFault = std::string_view::npos;  // the first byte no text may hold (absolute)
    std::string textProblem;
    bool cancelled = false;
};

struct ParseSetup {
    const CsvSource* source = nullptr;
    char delimiter = ',';
    char decimal = '.';
    const std::vector<std::string>* naValues = nullptr;
    const std::function<bool()>* cancelled = nullptr;  // may be null

    // The way `source` is written, as its reading set it down.
    static ParseSetup Of(const CsvSource& source) {
        return {&source, source.delimiter, source.decimal, &source.naValues, &source.cancelled};
    }
};

// Reads the records that start in [begin, stop) (a record starting before `stop` is read whole),
// checking the text of [begin, checkEnd) for faults; `rowsHint` sizes the columns.
ParsedRange ParseRecords(const ParseSetup& setup, const std::vector<CellMode>& modes, std::size_t begin, std::size_t stop,
                         std::size_t checkEnd, std::size_t rowsHint);

// The header: names (an empty first name marks R's row-name column), where the records start
// and on which line. Throws InputError (after looking for a text fault in the whole file).
struct CsvHeader {
    std::vector<std::string> names;
    bool rowLabels = false;
    std::size_t bodyStart = 0;
    std::uint64_t bodyLine = 1;
};
CsvHeader ParseHeader(const ParseSetup& setup, std::size_t begin, const std::string& fileName);

// The first text fault in [from, to) as an InputError, if there is one.
void ThrowTextFault(std::string_view text, std::size_t from, std::size_t to, const std::string& fileName);
