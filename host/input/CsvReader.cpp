#include "host/input/CsvReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "host/cli/HostError.h"
#include "host/input/Utf8.h"

namespace {

class CsvParser {
public:
    CsvParser(CsvTable& table, const CsvFormat& format)
        : table_(table), data_(table.buffer.get()), size_(table.bufferSize), naValues_(format.naValues) {
        table_.decimal = format.decimal;
        table_.delimiter = format.delimiter;
    }

    void Parse() {
        SkipByteOrderMark();
        CheckText();
        ChooseDelimiter();
        ReadHeader();
        ReserveRows();
        while (SkipEmptyLines()) ReadRecord();
        SetRowLabelsAside();
    }

private:
    CsvTable& table_;
    char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint64_t line_ = 1;
    std::size_t lineStart_ = 0;
    char delimiter_ = ',';
    const std::vector<std::string>& naValues_;
    bool rowLabels_ = false;  // the first column holds R's row names

    // Fails at `offset`, which lies on line `line` starting at `lineStart`. (Unescaping earlier
    // fields in place may have shifted the bytes before `offset`, which can put the column off by
    // a character or two in rare lines; the line is always exact.)
    [[noreturn]] void Fail(std::size_t offset, std::uint64_t line, std::size_t lineStart, const std::string& message) const {
        const TextPoint point = PointOf(std::string_view(data_ + lineStart, offset - lineStart), offset - lineStart);
        throw InputError(SourcePosition{table_.fileName, line, point.column}, message);
    }
    [[noreturn]] void Fail(std::size_t offset, const std::string& message) const { Fail(offset, line_, lineStart_, message); }

    void SkipByteOrderMark() {
        if (size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) pos_ = lineStart_ = 3;
    }

    void CheckText() const {
        const std::string_view text(data_, size_);
        const TextFault fault = FindTextFault(text.substr(pos_));
        if (fault.offset == std::string_view::npos) return;
        const TextPoint point = PointOf(text, pos_ + fault.offset);
        throw InputError(SourcePosition{table_.fileName, point.line, point.column}, fault.problem);
    }

    void ChooseDelimiter();
    bool IsNaMarker(std::size_t start, std::size_t length) const;
    void SetRowLabelsAside();

    bool AtLineEnd(std::size_t i) const {
        return i < size_ && (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 == size_ || data_[i + 1] == '\n')));
    }
    // Steps over the line break at pos_ (LF or CRLF).
    void ConsumeLineEnd() {
        pos_ += data_[pos_] == '\r' ? 2 : 1;
        if (pos_ > size_) pos_ = size_;
        ++line_;
        lineStart_ = pos_;
    }
    // True when a record starts at pos_.
    bool SkipEmptyLines() {
        while (AtLineEnd(pos_)) ConsumeLineEnd();
        return pos_ < size_;
    }

    void ReadHeader();
    void ReserveRows();
    void ReadRecord();
    CsvCell ReadField();
    CsvCell ReadQuoted();
    CsvCell ReadUnquoted();
    CsvCell MakeCell(std::size_t start, std::size_t length) const;
    // After a field: true when another field follows (a comma was consumed).
    bool NextField();
};

CsvCell CsvParser::MakeCell(std::size_t start, std::size_t length) const {
    if (length == 0) return CsvCell::Missing();
    if (length > CsvCell::kMaxLength) Fail(pos_, "field longer than 16 MB");
    if (start > CsvCell::kMaxOffset) Fail(pos_, "file larger than 1 TB");
    return CsvCell::Text(start, length);
}

CsvCell CsvParser::ReadUnquoted() {
    const std::size_t start = pos_;
    while (pos_ < size_) {
        const char c = data_[pos_];
        if (c == delimiter_ || c == '\n' || (c == '\r' && AtLineEnd(pos_))) break;
        ++pos_;
    }
    const std::size_t length = pos_ - start;
    if (IsNaMarker(start, length)) return CsvCell::Missing();
    return MakeCell(start, length);
}

bool CsvParser::IsNaMarker(std::size_t start, std::size_t length) const {
    if (length == 2 && data_[start] == 'N' && data_[start + 1] == 'A') return true;
    for (const std::string& marker : naValues_) {
        if (marker.size() == length && std::memcmp(marker.data(), data_ + start, length) == 0) return true;
    }
    return false;
}

CsvCell CsvParser::ReadQuoted() {
    const std::size_t open = pos_;
    const std::uint64_t openLine = line_;
    const std::size_t openLineStart = lineStart_;
    const std::size_t start = ++pos_;
    std::size_t out = start;  // write position: "" escapes shrink the text in place
    for (;;) {
        const void* found = std::memchr(data_ + pos_, '"', size_ - pos_);
        if (found == nullptr) Fail(open, openLine, openLineStart, "unterminated quoted field (the quote opened here is never closed)");
        const std::size_t quote = static_cast<const char*>(found) - data_;
        for (std::size_t i = pos_; i < quote; ++i) {
            if (data_[i] == '\n') {
                ++line_;
                lineStart_ = i + 1;
            }
        }
        if (out != pos_) std::memmove(data_ + out, data_ + pos_, quote - pos_);
        out += quote - pos_;
        if (quote + 1 < size_ && data_[quote + 1] == '"') {
            data_[out++] = '"';
            pos_ = quote + 2;
            continue;
        }
        pos_ = quote + 1;
        break;
    }
    if (pos_ < size_ && data_[pos_] != delimiter_ && !AtLineEnd(pos_)) {
        Fail(pos_, "unexpected character after the closing quote of a field");
    }
    return MakeCell(start, out - start);
}

CsvCell CsvParser::ReadField() { return pos_ < size_ && data_[pos_] == '"' ? ReadQuoted() : ReadUnquoted(); }

bool CsvParser::NextField() {
    if (pos_ < size_ && data_[pos_] == delimiter_) {
        ++pos_;
        return true;
    }
    if (pos_ < size_) ConsumeLineEnd();
    return false;
}

void CsvParser::ReadHeader() {
    if (!SkipEmptyLines()) throw InputError(SourcePosition{table_.fileName, 0, 0}, "the file is empty (a header row naming the columns is expected)");
    std::unordered_set<std::string> seen;
    do {
        const std::size_t fieldStart = pos_;
        const std::uint64_t fieldLine = line_;
        const std::size_t fieldLineStart = lineStart_;
        const bool quoted = data_[pos_] == '"';
        const CsvCell cell = ReadField();
        std::string name(table_.Text(cell));
        if (cell.IsMissing() && !quoted && pos_ - fieldStart == 2) name = "NA";  // NA is a fine name
        // R's write.csv heads its column of row names with an empty name.
        if (name.empty() && table_.names.empty() && pos_ < size_ && data_[pos_] == delimiter_) {
            rowLabels_ = true;
            table_.names.emplace_back();
            continue;
        }
        if (name.empty()) Fail(fieldStart, fieldLine, fieldLineStart, "column " + std::to_string(table_.names.size() + 1) + " of the header has no name");
        if (!seen.insert(name).second) Fail(fieldStart, fieldLine, fieldLineStart, "duplicate column name " + Quoted(name));
        table_.names.push_back(std::move(name));
    } while (NextField());
    table_.columns.resize(table_.names.size());
}

// The delimiter asked for, or the one of comma, semicolon and tab that the header line (outside
// quotes) holds most often; a .tsv file is tab-separated; a header of one column, comma.
void CsvParser::ChooseDelimiter() {
    if (table_.delimiter == 0) {
        const std::string& name = table_.fileName;
        const bool tsv = name.size() > 4 && name.compare(name.size() - 4, 4, ".tsv") == 0;
        std::size_t commas = 0, semicolons = 0, tabs = 0;
        bool quoted = false;
        for (std::size_t i = pos_; !tsv && i < size_ && (quoted || data_[i] != '\n'); ++i) {
            const char c = data_[i];
            if (c == '"') quoted = !quoted;
            else if (!quoted) {
                commas += c == ',';
                semicolons += c == ';';
                tabs += c == '\t';
            }
        }
        table_.delimiter = tsv ? '\t' : semicolons > commas && semicolons >= tabs ? ';' : tabs > commas && tabs > semicolons ? '\t' : ',';
    }
    delimiter_ = table_.delimiter;
    if (delimiter_ == ',' && table_.decimal == ',') {
        throw InputError(SourcePosition{table_.fileName, 1, 0}, "a file with a decimal comma needs another delimiter, but the header line is comma-separated (give --delimiter ';' or tab)");
    }
}

// The row-name column becomes the table's row labels, so that no field is made of it.
void CsvParser::SetRowLabelsAside() {
    if (!rowLabels_) return;
    table_.rowLabels = std::move(table_.columns.front());
    table_.columns.erase(table_.columns.begin());
    table_.names.erase(table_.names.begin());
}

// Guesses the number of records from the length of the first one, so the columns rarely grow
// (each growth copies every cell read so far).
void CsvParser::ReserveRows() {
    const void* end = std::memchr(data_ + pos_, '\n', size_ - pos_);
    const std::size_t lineLength = end == nullptr ? size_ - pos_ : static_cast<const char*>(end) - (data_ + pos_) + 1;
    const std::size_t guess = (size_ - pos_) / std::max<std::size_t>(lineLength, 1) + 16;
    // A record takes at least one byte per field: never reserve beyond that.
    const std::size_t rows = std::min(guess + guess / 8, (size_ - pos_) / table_.columns.size() + 1);
    for (std::vector<CsvCell>& column : table_.columns) column.reserve(rows);
    table_.rowLines.reserve(rows);
}

void CsvParser::ReadRecord() {
    const std::uint64_t recordLine = line_;
    const std::size_t columnCount = table_.columns.size();
    std::size_t field = 0;
    do {
        if (field == columnCount) {
            Fail(pos_, "record has more fields than the header's " + std::to_string(columnCount));
        }
        table_.columns[field++].push_back(ReadField());
    } while (NextField());
    if (field != columnCount) {
        throw InputError(SourcePosition{table_.fileName, recordLine, 0},
                         "record has " + std::to_string(field) + " field" + (field == 1 ? "" : "s") +
                             ", the header has " + std::to_string(columnCount));
    }
    table_.rowLines.push_back(recordLine);
}

// Reads the whole file in one piece: the parser then works on one buffer without copying cells.
void LoadFile(const std::string& path, CsvTable& table) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputError(path + ": cannot open the data file: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw InputError(path + ": not a regular file");
    }
    table.bufferSize = static_cast<std::size_t>(info.st_size);
    table.buffer = std::make_unique_for_overwrite<char[]>(table.bufferSize + 1);
    std::size_t done = 0;
    while (done < table.bufferSize) {
        const ssize_t got = ::read(fd, table.buffer.get() + done, table.bufferSize - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int error = errno;
            ::close(fd);
            throw InputError(path + ": cannot read the data file: " + (got == 0 ? "file shrank while reading" : std::strerror(error)));
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
}

}  // namespace

CsvTable ReadCsvFile(const std::string& path, const CsvFormat& format) {
    CsvTable table;
    table.fileName = path;
    LoadFile(path, table);
    CsvParser(table, format).Parse();
    return table;
}

CsvTable ReadCsvStream(int fd, const std::string& name, const CsvFormat& format) {
    std::string text;
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw InputError(name + ": cannot read the data: " + std::strerror(errno));
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    return ParseCsvText(text, name, format);
}

CsvTable ParseCsvText(std::string_view text, const std::string& fileName, const CsvFormat& format) {
    CsvTable table;
    table.fileName = fileName;
    table.bufferSize = text.size();
    table.buffer = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(table.buffer.get(), text.data(), text.size());
    CsvParser(table, format).Parse();
    return table;
}
