#pragma once
// A CSV file held in memory as columns of cells. The cells point into the file's own bytes (quoted
// cells are unescaped in place), so a table of millions of cells needs no allocation per cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One cell: where its text starts in the table's buffer and how long it is, packed in 64 bits
// (40 bits offset, 24 bits length). A missing cell (empty, or an unquoted NA) has no text.
class CsvCell {
public:
    static constexpr std::uint64_t kMaxLength = (1u << 24) - 2;
    static constexpr std::uint64_t kMaxOffset = (std::uint64_t{1} << 40) - 1;

    static CsvCell Missing() { return CsvCell(kMissingLength); }
    static CsvCell Text(std::uint64_t offset, std::uint64_t length) {
        return CsvCell(offset << 24 | length);
    }
    bool IsMissing() const { return (bits_ & kMissingLength) == kMissingLength; }
    std::uint64_t Offset() const { return bits_ >> 24; }
    std::uint64_t Length() const { return bits_ & kMissingLength; }

private:
    static constexpr std::uint64_t kMissingLength = (1u << 24) - 1;
    explicit CsvCell(std::uint64_t bits) : bits_(bits) {}
    std::uint64_t bits_;
};

// How a file is written: delimiter, decimal mark and the texts that mean "missing".
struct CsvFormat {
    char delimiter = 0;                 // 0: sniffed from the header line (tab for a .tsv file)
    char decimal = '.';                 // ',' for files written with a decimal comma
    std::vector<std::string> naValues;  // missing-value markers besides the empty cell and NA
};

struct CsvTable {
    std::string fileName;
    char delimiter = ',';
    char decimal = '.';
    std::unique_ptr<char[]> buffer;  // the file's bytes, with quoted cells unescaped in place
    std::size_t bufferSize = 0;
    std::vector<std::string> names;                // header, one name per column
    std::vector<std::vector<CsvCell>> columns;     // columns[c][row]
    std::vector<std::uint64_t> rowLines;           // the line each record starts on
    // The row names of R's write.csv (a first column whose header cell is empty): they label
    // the records and are never analysed. Empty when the file has no such column.
    std::vector<CsvCell> rowLabels;

    std::size_t RowCount() const { return rowLines.size(); }
    std::string_view Text(CsvCell cell) const {
        return cell.IsMissing() ? std::string_view() : std::string_view(buffer.get() + cell.Offset(), cell.Length());
    }
};
