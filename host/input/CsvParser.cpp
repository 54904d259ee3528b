#include "host/input/CsvParser.h"

#include <bit>
#include <cstring>
#include <unordered_set>

#include "host/input/ByteBlocks.h"
#include "cfapi/cf_api.h"
#include "host/cli/HostError.h"
#include "host/input/CsvTable.h"
#include "host/input/ShortDecimal.h"
#include "host/input/Utf8.h"

namespace {

constexpr std::size_t kCheckChunk = std::size_t{1} << 20;   // text checked this far ahead, while it is in cache
constexpr std::size_t kReleaseStep = std::size_t{4} << 20;   // pages handed back in steps of this
constexpr std::size_t kLookEvery = std::size_t{256} << 10;   // bytes between looks at the cancel flag

// Ends a range at its first fault (kept in the parser).
struct Stop {};

class Parser {
public:
    Parser(const ParseSetup& setup, std::size_t begin, std::size_t checkEnd)
        : setup_(setup), data_(setup.source->Text().data()), size_(setup.source->Text().size()), pos_(begin), lineStart_(begin),
          checkedEnd_(begin), checkEnd_(checkEnd), releasedEnd_(begin), delimiter_(setup.delimiter) {}

    ParsedRange Records(std::vector<CellMode> modes, std::size_t stop, std::size_t rowsHint);
    CsvHeader Header(const std::string& fileName);

private:
    const ParseSetup& setup_;
    const char* data_;
    std::size_t size_;
    std::size_t pos_;
    std::size_t recordStart_ = 0;
    // For each field the first kept one from there on; where the fields that are all skipped
    // begin. Set per range: a kept column stays kept (a number one may turn to texts).
    std::vector<std::size_t> nextKept_;
    std::size_t skippedFrom_ = 0;
    std::uint64_t line_ = 1;
    std::size_t lineStart_;
    std::size_t checkedEnd_;
    std::size_t checkEnd_;
    std::size_t releasedEnd_;
    std::size_t nextLook_ = 0;
    char delimiter_;
    std::string scratch_;  // a quoted field with doubled quotes, unescaped
    std::optional<CsvFault> fault_;
    std::size_t textFault_ = std::string_view::npos;
    std::string textProblem_;

    // Fails at `offset`, which lies on line `line` starting at `lineStart`.
    [[noreturn]] void Fail(std::size_t offset, std::uint64_t line, std::size_t lineStart, std::string message) {
        const TextPoint point = PointOf(std::string_view(data_ + lineStart, offset - lineStart), offset - lineStart);
        fault_ = CsvFault{line, point.column, std::move(message)};
        throw Stop{};
    }
    [[noreturn]] void Fail(std::size_t offset, std::string message) { Fail(offset, line_, lineStart_, std::move(message)); }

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
    void CountLines(std::size_t from, std::size_t to) {
        while (const void* found = std::memchr(data_ + from, '\n', to - from)) {
            from = static_cast<std::size_t>(static_cast<const char*>(found) - data_) + 1;
            ++line_;
            lineStart_ = from;
        }
    }

    bool IsNaMarker(std::string_view text) const {
        if (text == "NA") return true;
        for (const std::string& marker : *setup_.naValues) {
            if (marker == text) return true;
        }
        return false;
    }

    // The field at pos_, unescaped when quoted.
    std::string_view ReadField(bool& quoted) {
        quoted = pos_ < size_ && data_[pos_] == '"';
        return quoted ? ReadQuoted() : ReadUnquoted();
    }
    std::string_view ReadUnquoted();
    std::string_view ReadQuoted();
    // Empty, or unquoted NA or a marker of the format.
    bool IsMissing(std::string_view text, bool quoted) const { return text.empty() || (!quoted && IsNaMarker(text)); }
    // After a field: true when another field follows (a delimiter was consumed).
    bool NextField() {
        if (pos_ < size_ && data_[pos_] == delimiter_) {
            ++pos_;
            return true;
        }
        if (pos_ < size_) ConsumeLineEnd();
        return false;
    }

    void ReadRecord(ParsedRange& out, std::vector<CellMode>& modes);
    bool SkipPlainRest(std::size_t fields);
    bool SkipPlainFields(std::size_t fields);
    void Keep(ParsedColumn& column, CellMode& mode, std::string_view text, bool quoted) const;
    void TurnToTexts(ParsedColumn& column, CellMode& mode) const;

    void CheckChunk();
    void CheckRest() {
        while (checkedEnd_ < checkEnd_) CheckChunk();
    }
    // Between records: checks the text ahead, hands back the pages behind, looks at the cancel flag.
    void Maintain() {
        if (pos_ + kCheckChunk / 2 > checkedEnd_ && checkedEnd_ < checkEnd_) CheckChunk();
        if (pos_ < nextLook_) return;
        nextLook_ = pos_ + kLookEvery;
        if (pos_ > releasedEnd_ + kReleaseStep) {
            setup_.source->Release(releasedEnd_, lineStart_);
            releasedEnd_ = lineStart_;
        }
        if (setup_.cancelled != nullptr && *setup_.cancelled && (*setup_.cancelled)()) throw ReadCancelled{};
    }
};

// The first delimiter, LF or CR at or after `at`, or `end`.
const char* NextStop(const char* at, const char* end, char delimiter) {
    using namespace byte_blocks;
#if defined(__SSE2__)
    for (; at + kWide <= end; at += kWide) {
        const __m128i block = LoadWide(at);
        const unsigned stops = WideEqual(block, delimiter) | WideEqual(block, '\n') | WideEqual(block, '\r');
        if (stops != 0) return at + std::countr_zero(stops);
    }
#endif
    for (; at + 8 <= end; at += 8) {
        const std::uint64_t block = Load(at);
        const std::uint64_t stops = BytesEqual(block, delimiter) | BytesEqual(block, '\n') | BytesEqual(block, '\r');
        if (stops != 0) return at + FirstFlagged(stops);
    }
    while (at < end && *at != delimiter && *at != '\n' && *at != '\r') ++at;
    return at;
}

std::string_view Parser::ReadUnquoted() {
    const std::size_t start = pos_;
    const char* const end = data_ + size_;
    const char* at = NextStop(data_ + pos_, end, delimiter_);
    // A CR that ends no line is a character of the field.
    while (at + 1 < end && *at == '\r' && at[1] != '\n') at = NextStop(at + 1, end, delimiter_);
    pos_ = static_cast<std::size_t>(at - data_);
    return {data_ + start, pos_ - start};
}

std::string_view Parser::ReadQuoted() {
    const std::size_t open = pos_;
    const std::uint64_t openLine = line_;
    const std::size_t openLineStart = lineStart_;
    const std::size_t start = ++pos_;
    bool escaped = false;
    std::size_t close = 0;
    for (;;) {
        const void* found = std::memchr(data_ + pos_, '"', size_ - pos_);
        if (found == nullptr) Fail(open, openLine, openLineStart, "unterminated quoted field (the quote opened here is never closed)");
        const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
        CountLines(pos_, quote);
        if (quote + 1 < size_ && data_[quote + 1] == '"') {
            if (!escaped) scratch_.clear();
            scratch_.append(data_ + pos_, quote + 1 - pos_);  // the text and one quote
            escaped = true;
            pos_ = quote + 2;
            continue;
        }
        if (escaped) scratch_.append(data_ + pos_, quote - pos_);
        close = quote;
        pos_ = quote + 1;
        break;
    }
    if (pos_ < size_ && data_[pos_] != delimiter_ && !AtLineEnd(pos_)) Fail(pos_, "unexpected character after the closing quote of a field");
    return escaped ? std::string_view(scratch_) : std::string_view(data_ + start, close - start);
}

void Parser::Keep(ParsedColumn& column, CellMode& mode, std::string_view text, bool quoted) const {
    const bool missing = IsMissing(text, quoted);
    if (mode == CellMode::Number) {
        double value = CF_SYSMIS;
        // The file's bytes after a field may be read, not those after the unescaped copy of one.
        const char* readable = text.data() == scratch_.data() ? text.data() + text.size() : data_ + size_;
        if (missing || ParseCellNumber(text, value, setup_.decimal, readable)) {
            column.numbers.push_back(value);
            return;
        }
        TurnToTexts(column, mode);
    }
    if (mode == CellMode::Text) column.codes.push_back(missing ? -1 : column.texts.Add(text));
}

// A number column met a cell that is no number: it is read as texts from this record on, in the
// same pass; the records before are read again once the range is done (their texts were not kept).
void Parser::TurnToTexts(ParsedColumn& column, CellMode& mode) const {
    column.notNumbers = true;
    column.textsFrom = column.numbers.size();
    column.textsFromOffset = recordStart_;
    column.codes.reserve(column.numbers.capacity() - column.numbers.size());
    column.numbers = {};
    mode = CellMode::Text;
}

// What one byte of the rest of a record means for SkipPlainRest.
enum class RestByte { Delimiter, LineEnd, Unusual };

// Steps over the rest of a record from pos_, whose remaining `fields` fields are all skipped, when
// it is plain: the right number of delimiters, no quote, and no CR but the one of a CRLF. Returns
// false with nothing consumed otherwise, and the record is read field by field, which names any
// fault exactly.
bool Parser::SkipPlainRest(std::size_t fields) {
    const char* const end = data_ + size_;
    std::size_t delimiters = 0;
    const auto meaning = [&](const char* at) {
        if (*at == '\n') return RestByte::LineEnd;
        if (*at == '\r') return at + 1 < end && at[1] == '\n' ? RestByte::LineEnd : RestByte::Unusual;
        if (*at == '"' || ++delimiters == fields) return RestByte::Unusual;
        return RestByte::Delimiter;
    };
    const char* at = data_ + pos_;
    const char* stop = end;
#if defined(__SSE2__)
    using namespace byte_blocks;
    for (; stop == end && at + kWide <= end; at += kWide) {
        const __m128i block = LoadWide(at);
        unsigned special = WideEqual(block, delimiter_) | WideEqual(block, '\n') | WideEqual(block, '\r') | WideEqual(block, '"');
        for (; special != 0; special &= special - 1) {
            const char* hit = at + std::countr_zero(special);
            const RestByte byte = meaning(hit);
            if (byte == RestByte::Unusual) return false;
            if (byte == RestByte::LineEnd) {
                stop = hit;
                break;
            }
        }
    }
#endif
    for (; stop == end && at < end; ++at) {
        if (*at != delimiter_ && *at != '\n' && *at != '\r' && *at != '"') continue;
        const RestByte byte = meaning(at);
        if (byte == RestByte::Unusual) return false;
        if (byte == RestByte::LineEnd) stop = at;
    }
    if (delimiters + 1 != fields) return false;
    pos_ = static_cast<std::size_t>(stop - data_);
    if (pos_ < size_) ConsumeLineEnd();
    return true;
}

// Steps over `fields` skipped fields before a kept one, from pos_ to the kept field's start, when
// they are plain: their delimiters come before any quote, CR or LF. Returns false with nothing
// consumed otherwise, and they are read field by field.
bool Parser::SkipPlainFields(std::size_t fields) {
    const char* const end = data_ + size_;
    const char* at = data_ + pos_;
    std::size_t delimiters = 0;
    const auto passed = [&](const char* hit) {
        if (*hit != delimiter_) return false;
        if (++delimiters < fields) return false;
        pos_ = static_cast<std::size_t>(hit + 1 - data_);
        return true;
    };
#if defined(__SSE2__)
    using namespace byte_blocks;
    for (; at + kWide <= end; at += kWide) {
        const __m128i block = LoadWide(at);
        unsigned special = WideEqual(block, delimiter_) | WideEqual(block, '\n') | WideEqual(block, '\r') | WideEqual(block, '"');
        for (; special != 0; special &= special - 1) {
            const char* hit = at + std::countr_zero(special);
            if (passed(hit)) return true;
            if (*hit != delimiter_) return false;
        }
    }
#endif
    for (; at < end; ++at) {
        if (*at != delimiter_ && *at != '\n' && *at != '\r' && *at != '"') continue;
        if (passed(at)) return true;
        if (*at != delimiter_) return false;
    }
    return false;
}

void Parser::ReadRecord(ParsedRange& out, std::vector<CellMode>& modes) {
    const std::uint64_t recordLine = line_;
    recordStart_ = pos_;
    const std::size_t count = modes.size();
    const std::size_t skippedFrom = skippedFrom_;
    std::size_t field = 0;
    do {
        if (field == count) Fail(pos_, "record has more fields than the header's " + std::to_string(count));
        if (field >= skippedFrom && SkipPlainRest(count - field)) {
            field = count;
            break;
        }
        if (field < skippedFrom && modes[field] == CellMode::Skip && SkipPlainFields(nextKept_[field] - field)) field = nextKept_[field];
        bool quoted = false;
        const std::string_view text = ReadField(quoted);
        if (modes[field] != CellMode::Skip) Keep(out.columns[field], modes[field], text, quoted);
        ++field;
    } while (NextField());
    if (field != count) {
        fault_ = CsvFault{recordLine, 0, "record has " + std::to_string(field) + " field" + (field == 1 ? "" : "s") + ", the header has " + std::to_string(count)};
        throw Stop{};
    }
    out.lines.Add(recordLine);
}

// Checks the next piece of text, ending it after a line break so that no character is cut.
void Parser::CheckChunk() {
    std::size_t next = std::min(checkedEnd_ + kCheckChunk, checkEnd_);
    if (next < checkEnd_) {
        const void* found = std::memchr(data_ + next, '\n', checkEnd_ - next);
        next = found == nullptr ? checkEnd_ : static_cast<std::size_t>(static_cast<const char*>(found) - data_) + 1;
    }
    const TextFault fault = FindTextFault(std::string_view(data_ + checkedEnd_, next - checkedEnd_));
    if (fault.offset != std::string_view::npos) {
        textFault_ = checkedEnd_ + fault.offset;
        textProblem_ = fault.problem;
        checkedEnd_ = checkEnd_;
        throw Stop{};
    }
    checkedEnd_ = next;
}

ParsedRange Parser::Records(std::vector<CellMode> modes, std::size_t stop, std::size_t rowsHint) {
    ParsedRange out;
    out.begin = pos_;
    out.columns.resize(modes.size());
    nextKept_.assign(modes.size() + 1, modes.size());
    for (std::size_t c = modes.size(); c-- > 0;) nextKept_[c] = modes[c] != CellMode::Skip ? c : nextKept_[c + 1];
    skippedFrom_ = modes.size();
    while (skippedFrom_ > 0 && modes[skippedFrom_ - 1] == CellMode::Skip) --skippedFrom_;
    for (std::size_t c = 0; c < modes.size(); ++c) {
        out.columns[c].mode = modes[c];
        if (modes[c] == CellMode::Number) out.columns[c].numbers.reserve(rowsHint);
        if (modes[c] == CellMode::Text) out.columns[c].codes.reserve(rowsHint);
    }
    try {
        try {
            while (SkipEmptyLines() && pos_ < stop) {
                Maintain();
                ReadRecord(out, modes);
            }
            CheckRest();
        } catch (const Stop&) {
            // A structural fault counts only when no text fault comes before or after it.
            if (textFault_ == std::string_view::npos) CheckRest();
        }
    } catch (const Stop&) {
    } catch (const ReadCancelled&) {
        out.cancelled = true;
    }
    setup_.source->Release(releasedEnd_, pos_);
    out.end = pos_;
    out.endLine = line_;
    out.fault = std::move(fault_);
    out.textFault = textFault_;
    out.textProblem = std::move(textProblem_);
    return out;
}

CsvHeader Parser::Header(const std::string& fileName) {
    const std::size_t begin = pos_;
    const auto fail = [&](const SourcePosition& where, const std::string& message) {
        ThrowTextFault(std::string_view(data_, size_), begin, size_, fileName);
        throw InputError(where, message);
    };
    if (!SkipEmptyLines()) fail(SourcePosition{fileName, 0, 0}, "the file is empty (a header row naming the columns is expected)");
    CsvHeader header;
    std::unordered_set<std::string> seen;
    try {
        do {
            const std::size_t fieldStart = pos_;
            const std::uint64_t fieldLine = line_;
            const std::size_t fieldLineStart = lineStart_;
            bool quoted = false;
            // An unquoted NA or missing-value marker is a fine name; only an empty one is none.
            std::string name(ReadField(quoted));
            // R's write.csv heads its column of row names with an empty name.
            if (name.empty() && header.names.empty() && pos_ < size_ && data_[pos_] == delimiter_) {
                header.rowLabels = true;
                header.names.emplace_back();
                continue;
            }
            if (name.empty()) Fail(fieldStart, fieldLine, fieldLineStart, "column " + std::to_string(header.names.size() + 1) + " of the header has no name");
            if (!seen.insert(name).second) Fail(fieldStart, fieldLine, fieldLineStart, "duplicate column name " + Quoted(name));
            header.names.push_back(std::move(name));
        } while (NextField());
    } catch (const Stop&) {
        fail(SourcePosition{fileName, fault_->line, fault_->column}, fault_->message);
    }
    header.bodyStart = pos_;
    header.bodyLine = line_;
    return header;
}

}  // namespace

ParsedRange ParseRecords(const ParseSetup& setup, const std::vector<CellMode>& modes, std::size_t begin, std::size_t stop,
                         std::size_t checkEnd, std::size_t rowsHint) {
    return Parser(setup, begin, checkEnd).Records(modes, stop, rowsHint);
}

CsvHeader ParseHeader(const ParseSetup& setup, std::size_t begin, const std::string& fileName) {
    return Parser(setup, begin, begin).Header(fileName);
}

void ThrowTextFault(std::string_view text, std::size_t from, std::size_t to, const std::string& fileName) {
    const TextFault fault = FindTextFault(text.substr(from, to - from));
    if (fault.offset == std::string_view::npos) return;
    const TextPoint point = PointOf(text, from + fault.offset);
    throw InputError(SourcePosition{fileName, point.line, point.column}, fault.problem);
}
