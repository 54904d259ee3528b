#pragma once
// A CSV file as the analysis needs it: the header's names, and for each column the analysis
// reads either its numbers or its texts; the other columns were checked but not kept.
//
// A numeric column holds one double per record (the system-missing value when the cell is
// missing); a file read in two halves keeps the second half's numbers apart, where they were read,
// rather than copying them after the first's. A text column holds one int32 code per record (-1 when missing) into its distinct
// texts, kept in the order they first appear.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/RowLines.h"
#include "host/input/TextDictionary.h"

// How a file is written: delimiter, decimal mark and the texts that mean "missing".
struct CsvFormat {
    char delimiter = 0;                 // 0: sniffed from the header line (tab for a .tsv file)
    char decimal = '.';                 // ',' for files written with a decimal comma
    std::vector<std::string> naValues;  // missing-value markers besides the empty cell and NA
};

// Which columns to keep and how. Columns not kept are still checked for the file's structure.
struct CsvColumnChoice {
    bool all = true;                        // keep every column (and the row labels)
    std::vector<std::string> names;         // otherwise: the columns to keep
    std::vector<std::string> texts;         // kept as texts from the start (their storage is text, a date, a time)
    bool allTexts = false;                  // every kept column as texts
    std::function<bool()> cancelled;        // polled while reading; true stops it with ReadCancelled
    std::size_t halvesFrom = std::size_t{8} << 20;  // records of this many bytes are read in two halves at once
};

// Thrown when `cancelled` said so while reading.
struct ReadCancelled {};

enum class ColumnKind : std::uint8_t { Unread, Numbers, Texts };

struct CsvColumn {
    ColumnKind kind = ColumnKind::Unread;
    std::vector<double> numbers;       // Numbers: one per record (of the first half when `moreNumbers` holds the rest)
    std::vector<double> moreNumbers;   // Numbers: the records after those of `numbers`
    std::vector<std::int32_t> codes;   // Texts: one per record, -1 missing
    TextDictionary texts;              // Texts: distinct, first-seen order
};

// The part of the source the parser reads again when a column is wanted as texts after all.
class CsvSource;

struct CsvTable {
    std::string fileName;
    char delimiter = ',';
    char decimal = '.';
    std::vector<std::string> names;   // header, one name per column
    std::vector<CsvColumn> columns;   // one per name
    RowLines rowLines;                // the line each record starts on
    // The row names of R's write.csv (a first column whose header cell is empty): they label the
    // records and are never analysed; kept (as texts) only when every column is.
    CsvColumn rowLabels;
    std::shared_ptr<CsvSource> source;

    std::size_t RowCount() const { return rowLines.Size(); }
    // The cell's text (Texts columns only); empty when missing.
    std::string_view Text(std::size_t column, std::size_t row) const {
        const CsvColumn& c = columns[column];
        return c.codes[row] < 0 ? std::string_view() : std::string_view(c.texts.Text(c.codes[row]));
    }
};

// Reads the given columns again, as texts (a column whose cells turned out not all numbers, or
// whose storage needs the texts). Nothing happens to columns already held as texts.
void ReadColumnsAsTexts(CsvTable& table, const std::vector<std::size_t>& columns);
