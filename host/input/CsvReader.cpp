/*
 * Turns CSV text (a mapped file, a descriptor's contents or a string in memory) into a CsvTable.
 * ReadTable drives it: it drops a byte-order mark, picks the delimiter, writes the format into the
 * shared CsvSource, and parses the header. It then parses the records in one range or two side by
 * side, throws the first fault in file order, turns number columns that met texts into text
 * columns, and joins the ranges column by column. The source stays with the table, so
 * ReadColumnsAsTexts can later read chosen columns again using the body start and row-label flag
 * that ReadTable stored in it.
 */
#include "host/input/CsvReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "host/cli/HostError.h"
#include "host/input/CsvParser.h"
#include "host/input/CsvSource.h"
#include "host/input/RangeTexts.h"
#include "host/input/SideBySide.h"
#include "host/input/Utf8.h"

namespace {

// Returns where the header starts: 3 after a UTF-8 byte-order mark, else 0.
std::size_t SkipByteOrderMark(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

// The delimiter asked for, or the one of comma, semicolon and tab that the header line (outside
// quotes) holds most often; a .tsv file is tab-separated; a header of one column, comma.
char ChooseDelimiter(std::string_view text, std::size_t start, const CsvFormat& format, const std::string& fileName) {
    char delimiter = format.delimiter;
    // A zero delimiter means none was asked for.
    if (delimiter == 0) {
        const bool tsv = fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".tsv") == 0;
        std::size_t commas = 0, semicolons = 0, tabs = 0;
        bool quoted = false;
        // Counting stops at the first line break outside quotes, so a quoted name spanning lines
        // is counted whole; a .tsv name skips the loop.
        for (std::size_t i = start; !tsv && i < text.size() && (quoted || text[i] != '\n'); ++i) {
            const char c = text[i];
            if (c == '"') quoted = !quoted;
            else if (!quoted) {
                commas += c == ',';
                semicolons += c == ';';
                tabs += c == '\t';
            }
        }
        // Semicolons win only with more than commas and at least as many as tabs; tabs need
        // strictly more than both; otherwise comma. For "a\tb\tc;d": 2 tabs against 1 semicolon
        // and 0 commas gives tab. A line with none of the three gives comma.
        delimiter = tsv ? '\t' : semicolons > commas && semicolons >= tabs ? ';' : tabs > commas && tabs > semicolons ? '\t' : ',';
    }
    // With both set to comma, "1,5" could not be told apart. Any text fault in the file is thrown
    // first, keeping text faults ahead of structural ones.
    if (delimiter == ',' && format.decimal == ',') {
        ThrowTextFault(text, start, text.size(), fileName);
        throw InputError(SourcePosition{fileName, 1, 0}, "a file with a decimal comma needs another delimiter, but the header line is comma-separated (give --delimiter ';' or tab)");
    }
    return delimiter;
}

// Guesses the number of records in [begin, end) from the length of the first one, so the columns
// rarely grow (each growth copies every value read so far); never beyond one byte per field.
std::size_t RowsHint(std::string_view text, std::size_t begin, std::size_t end, std::size_t fields) {
    // Example: 10000 bytes, a first line of 50 bytes with its break, 5 fields. The guess is
    // 10000/50+16 = 216, plus a quarter = 270, under the cap 10000/5+1 = 2001.
    if (begin >= end) return 0;
    const void* found = std::memchr(text.data() + begin, '\n', end - begin);
    const std::size_t lineLength = found == nullptr ? end - begin : static_cast<std::size_t>(static_cast<const char*>(found) - (text.data() + begin)) + 1;
    const std::size_t guess = (end - begin) / std::max<std::size_t>(lineLength, 1) + 16;
    return std::min(guess + guess / 4, (end - begin) / std::max<std::size_t>(fields, 1) + 1);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<CellMode> Modes(const CsvHeader& header, const CsvColumnChoice& choice) {
    std::vector<CellMode> modes;
    for (std::size_t c = 0; c < header.names.size(); ++c) {
        const std::string& name = header.names[c];
        // The row-label column is read as texts only when every column is chosen; otherwise it is
        // skipped.
        if (header.rowLabels && c == 0) modes.push_back(choice.all ? CellMode::Text : CellMode::Skip);
        else if (!choice.all && !Contains(choice.names, name)) modes.push_back(CellMode::Skip);
        else modes.push_back(choice.allTexts || Contains(choice.texts, name) ? CellMode::Text : CellMode::Number);
    }
    return modes;
}

// A line break near the middle of the records, or npos when the records are few or there is one core.
std::size_t SplitPoint(std::string_view text, std::size_t begin, const CsvColumnChoice& choice) {
    // halvesFrom is the smallest body worth splitting, at least 2 bytes.
    if (text.size() - begin < std::max<std::size_t>(choice.halvesFrom, 2) || std::thread::hardware_concurrency() < 2) return std::string_view::npos;
    const std::size_t middle = begin + (text.size() - begin) / 2;
    const std::size_t lineEnd = text.find('\n', middle);
    // The split follows the first line break at or after the middle. No such break, or one at the
    // last byte, gives npos, so a second range always holds at least one byte.
    return lineEnd == std::string_view::npos || lineEnd + 1 >= text.size() ? std::string_view::npos : lineEnd + 1;
}

// The records in one or two ranges; a second range counts only when the first ended at its start.
std::vector<ParsedRange> ParseBody(const ParseSetup& setup, const std::vector<CellMode>& modes, const CsvHeader& header, const CsvColumnChoice& choice) {
    const std::string_view text = setup.source->Text();
    const std::size_t begin = header.bodyStart;
    const std::size_t rows = RowsHint(text, begin, text.size(), modes.size());
    const std::size_t split = SplitPoint(text, begin, choice);
    if (split != std::string_view::npos) {
        ParsedRange first, second;
        // The first range stops at the split and also checks text only up to it; a record starting
        // before the split is read whole, so its end passes the split when a quoted field crosses
        // it.
        RunSideBySide([&] { first = ParseRecords(setup, modes, begin, split, split, rows); },
                      [&] { second = ParseRecords(setup, modes, split, text.size(), text.size(), RowsHint(text, split, text.size(), modes.size())); });
        // When the first range stopped, ThrowFirstFault throws anyway. Otherwise the halves fit
        // only when the first range's last record ended exactly at the split.
        const bool firstStopped = first.fault || first.cancelled || first.textFault != std::string_view::npos;
        if (firstStopped || first.end == split) {
            std::vector<ParsedRange> ranges;
            ranges.push_back(std::move(first));
            ranges.push_back(std::move(second));
            return ranges;
        }
        // A quoted field spans the split: only one reading from the start can tell the records apart.
    }
    // Used with no split too.
    std::vector<ParsedRange> ranges;
    ranges.push_back(ParseRecords(setup, modes, begin, text.size(), text.size(), rows));
    return ranges;
}

// The first fault in file order: any text fault before the records' structure, the second range's
// structure only when the first is sound.
void ThrowFirstFault(const std::vector<ParsedRange>& ranges, const CsvSource& source, const std::string& fileName) {
    for (const ParsedRange& range : ranges) {
        // Cancellation goes before every fault.
        if (range.cancelled) throw ReadCancelled{};
    }
    for (const ParsedRange& range : ranges) {
        if (range.textFault == std::string_view::npos) continue;
        // textFault is an offset into the whole text, so PointOf gives its file line and column
        // directly.
        const TextPoint point = PointOf(source.Text(), range.textFault);
        throw InputError(SourcePosition{fileName, point.line, point.column}, range.textProblem);
    }
    std::uint64_t firstLine = source.bodyLine;
    for (const ParsedRange& range : ranges) {
        if (range.fault) throw InputError(SourcePosition{fileName, range.fault->line + firstLine - 1, range.fault->column}, range.fault->message);
        firstLine += range.endLine - 1;
    }
}

void Append(std::vector<double>& to, std::vector<double>& from) {
    // Moves when the destination is empty, sparing a copy of the first range's values.
    if (to.empty()) to = std::move(from);
    else to.insert(to.end(), from.begin(), from.end());
}

// Joins the ranges column by column (number columns that met a text already made text columns):
// the later ranges' numbers stay apart from the first's (moreNumbers), texts with the second
// range's new texts after the first's, so the first-seen order is the file's.
void Join(std::vector<ParsedRange>& ranges, CsvTable& table, std::vector<CsvColumn>& columns, std::uint64_t bodyLine) {
    ParsedRange& first = ranges.front();
    // Offsetting each range by the lines before it makes the row lines count from the file's first
    // line.
    std::uint64_t lineOffset = bodyLine - 1;
    for (const ParsedRange& range : ranges) {
        table.rowLines.Append(range.lines, lineOffset);
        lineOffset += range.endLine - 1;
    }
    for (std::size_t c = 0; c < first.columns.size(); ++c) {
        ParsedColumn& column = first.columns[c];
        CsvColumn& kept = columns[c];
        for (std::size_t r = 1; r < ranges.size(); ++r) {
            ParsedColumn& more = ranges[r].columns[c];
            // Later ranges' numbers go to moreNumbers; text codes are handed to AppendCodes with
            // the range's code count.
            if (column.mode == CellMode::Number) Append(kept.moreNumbers, more.numbers);
            if (column.mode == CellMode::Text) AppendCodes(column, more, more.codes.size());
            // Resetting the later range's column frees its values before the next column is
            // joined.
            ranges[r].columns[c] = ParsedColumn{};
        }
        // A Skip column gets no kind set here.
        if (column.mode == CellMode::Number) kept.kind = ColumnKind::Numbers;
        else if (column.mode == CellMode::Text) kept.kind = ColumnKind::Texts;
        kept.numbers = std::move(column.numbers);
        kept.codes = std::move(column.codes);
        kept.texts = std::move(column.texts);
    }
}

CsvTable ReadTable(std::shared_ptr<CsvSource> source, const std::string& fileName, const CsvFormat& format, const CsvColumnChoice& choice) {
    CsvTable table;
    table.fileName = fileName;
    table.decimal = format.decimal;
    const std::string_view text = source->Text();
    const std::size_t start = SkipByteOrderMark(text);
    table.delimiter = ChooseDelimiter(text, start, format, fileName);
    // The format is written into the source before ParseSetup::Of takes pointers to these members,
    // so the setup reads them from there; the source must outlive every setup, which the shared
    // pointer kept in the table ensures.
    source->delimiter = table.delimiter;
    source->decimal = format.decimal;
    source->naValues = format.naValues;
    source->cancelled = choice.cancelled;
    const ParseSetup setup = ParseSetup::Of(*source);
    const CsvHeader header = ParseHeader(setup, start, fileName);
    // The body's parse checks text only from bodyStart, so the header's own bytes are checked
    // here.
    ThrowTextFault(text, start, header.bodyStart, fileName);
    source->bodyStart = header.bodyStart;
    source->bodyLine = header.bodyLine;
    source->rowLabels = header.rowLabels;

    std::vector<ParsedRange> ranges = ParseBody(setup, Modes(header, choice), header, choice);
    ThrowFirstFault(ranges, *source, fileName);
    // Needs the faults thrown first and must precede Join, which moves values by each column's
    // mode.
    TurnColumnsToTexts(setup, ranges);
    std::vector<CsvColumn> columns(header.names.size());
    Join(ranges, table, columns, header.bodyLine);
    ranges.clear();
    table.names = header.names;
    if (header.rowLabels) {
        // Erasing the first name as well keeps names and columns aligned.
        table.rowLabels = std::move(columns.front());
        columns.erase(columns.begin());
        table.names.erase(table.names.begin());
    }
    table.columns = std::move(columns);
    table.source = std::move(source);
    return table;
}

std::string ReadAll(int fd, const std::string& name, const CsvColumnChoice& choice) {
    std::string text;
    char block[1 << 16];
    for (;;) {
        // Cancellation is checked before each 64 KiB read; a read interrupted by a signal is
        // retried, and a zero read ends the text.
        if (choice.cancelled && choice.cancelled()) throw ReadCancelled{};
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw InputError(name + ": cannot read the data: " + std::strerror(errno));
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

// Indexes in `columns` exclude the row-label column; `shift` maps them onto the record's fields.
void ReadColumnsAsTexts(CsvTable& table, const std::vector<std::size_t>& columns) {
    const CsvSource& source = *table.source;
    const std::size_t shift = source.rowLabels ? 1 : 0;
    std::vector<CellMode> modes(table.names.size() + shift, CellMode::Skip);
    bool any = false;
    for (const std::size_t c : columns) {
        if (table.columns[c].kind == ColumnKind::Texts) continue;
        modes[c + shift] = CellMode::Text;
        any = true;
    }
    // With every asked column already texts, nothing is read again.
    if (!any) return;
    const ParseSetup setup = ParseSetup::Of(source);
    // checkEnd equal to bodyStart leaves an empty span to check, since the first reading already
    // checked the text.
    ParsedRange range = ParseRecords(setup, modes, source.bodyStart, source.Text().size(), source.bodyStart, table.RowCount());
    if (range.cancelled) throw ReadCancelled{};
    // A fault or another record count means the second reading disagrees with the first.
    if (range.fault || range.lines.Size() != table.RowCount()) throw std::logic_error("a column read again gave other records");
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        if (modes[c + shift] != CellMode::Text) continue;
        CsvColumn& column = table.columns[c];
        column.kind = ColumnKind::Texts;
        // The column's numbers are freed, its texts taking their place.
        column.numbers = {};
        column.moreNumbers = {};
        column.codes = std::move(range.columns[c + shift].codes);
        column.texts = std::move(range.columns[c + shift].texts);
    }
}

CsvTable ReadCsvFile(const std::string& path, const CsvFormat& format, const CsvColumnChoice& choice) {
    return ReadTable(std::make_shared<CsvSource>(CsvSource::MapFile(path)), path, format, choice);
}

CsvTable ReadCsvStream(int fd, const std::string& name, const CsvFormat& format, const CsvColumnChoice& choice) {
    return ReadTable(std::make_shared<CsvSource>(CsvSource::Buffer(ReadAll(fd, name, choice))), name, format, choice);
}

CsvTable ParseCsvText(std::string_view text, const std::string& fileName, const CsvFormat& format, const CsvColumnChoice& choice) {
    // The text is copied into a buffer the source owns, so the table does not depend on the
    // caller's memory.
    return ReadTable(std::make_shared<CsvSource>(CsvSource::Buffer(std::string(text))), fileName, format, choice);
}
