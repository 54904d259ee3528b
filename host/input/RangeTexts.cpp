#include "host/input/RangeTexts.h"

#include <algorithm>
#include <stdexcept>

#include "host/input/CsvTable.h"
#include "host/input/SideBySide.h"

namespace {

bool TurnedToTexts(const std::vector<ParsedRange>& ranges, std::size_t c) {
    if (ranges.front().columns[c].mode != CellMode::Number) return false;
    return std::any_of(ranges.begin(), ranges.end(), [c](const ParsedRange& range) { return range.columns[c].notNumbers; });
}

// The records of a range that a column read as numbers: how many, and where the next one starts.
struct NumberPart {
    std::size_t records = 0;
    std::size_t end = 0;
};

NumberPart NumbersOf(const ParsedRange& range, std::size_t c) {
    const ParsedColumn& column = range.columns[c];
    return column.notNumbers ? NumberPart{column.textsFrom, column.textsFromOffset} : NumberPart{range.lines.Size(), range.end};
}

// The texts of the `turned` columns in the records of `range` that were read as numbers.
ParsedRange ReadNumberParts(const ParseSetup& setup, const ParsedRange& range, const std::vector<std::size_t>& turned) {
    std::vector<CellMode> modes(range.columns.size(), CellMode::Skip);
    NumberPart longest{0, range.begin};
    for (const std::size_t c : turned) {
        const NumberPart part = NumbersOf(range, c);
        if (part.records == 0) continue;
        modes[c] = CellMode::Text;
        longest = {std::max(longest.records, part.records), std::max(longest.end, part.end)};
    }
    if (longest.records == 0) return {};
    // The text was checked by the first reading.
    ParsedRange texts = ParseRecords(setup, modes, range.begin, longest.end, range.begin, longest.records);
    if (texts.cancelled) throw ReadCancelled{};
    if (texts.fault || texts.lines.Size() != longest.records) throw std::logic_error("a column read again gave other records");
    return texts;
}

// A column's texts and codes, as a text column of its own.
ParsedColumn TakeTexts(ParsedColumn& column) {
    ParsedColumn texts;
    texts.mode = CellMode::Text;
    texts.codes = std::move(column.codes);
    texts.texts = std::move(column.texts);
    return texts;
}

}  // namespace

void AppendCodes(ParsedColumn& to, const ParsedColumn& from, std::size_t count) {
    std::vector<std::int32_t> remap(from.texts.Size(), -1);
    to.codes.reserve(to.codes.size() + count);
    for (std::size_t row = 0; row < count; ++row) {
        const std::int32_t code = from.codes[row];
        if (code < 0) {
            to.codes.push_back(-1);
            continue;
        }
        std::int32_t& id = remap[static_cast<std::size_t>(code)];
        if (id < 0) id = to.texts.Add(from.texts.Text(code));
        to.codes.push_back(id);
    }
}

void TurnColumnsToTexts(const ParseSetup& setup, std::vector<ParsedRange>& ranges) {
    std::vector<std::size_t> turned;
    for (std::size_t c = 0; c < ranges.front().columns.size(); ++c) {
        if (TurnedToTexts(ranges, c)) turned.push_back(c);
    }
    if (turned.empty()) return;
    std::vector<ParsedRange> numberParts(ranges.size());
    const auto read = [&](std::size_t r) { numberParts[r] = ReadNumberParts(setup, ranges[r], turned); };
    if (ranges.size() == 2) {
        RunSideBySide([&] { read(0); }, [&] { read(1); });
    } else {
        for (std::size_t r = 0; r < ranges.size(); ++r) read(r);
    }
    for (const std::size_t c : turned) {
        ParsedColumn texts;
        texts.mode = CellMode::Text;
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const NumberPart part = NumbersOf(ranges[r], c);
            if (part.records > 0) AppendCodes(texts, numberParts[r].columns[c], part.records);
            ParsedColumn& rest = ranges[r].columns[c];
            // Texts from the file's first record on are taken over as they are (a column of
            // categories), rather than copied code by code.
            if (r == 0 && part.records == 0 && rest.notNumbers) texts = TakeTexts(rest);
            else if (rest.notNumbers) AppendCodes(texts, rest, rest.codes.size());
            ranges[r].columns[c] = ParsedColumn{};
            ranges[r].columns[c].mode = CellMode::Text;
        }
        ranges.front().columns[c] = std::move(texts);
    }
}
