/*
 * Cuts the content of long rows out of "Interval" tables and later puts it back. CutLongRows walks
 * each table tag by tag and records the spans of long rows. It then builds a skeleton in which
 * each span becomes a mark prefix, the row's number and a ".". The prefix is chosen so that it is
 * absent from the original text. MarksAlone checks that the skeleton still holds exactly one mark
 * per row. SpliceRows replaces each mark in the written text with its row.
 */
#include "LongRowSplice.h"

#include <charconv>

#include "algcore/XmlEscape.h"

namespace {

// The value tables as the result writer writes them.
constexpr std::string_view kTableStart = "<SimpleTable name=\"Interval\">";
constexpr std::string_view kTableEnd = "</SimpleTable>";
constexpr std::string_view kRowStart = "<Row>";
constexpr std::string_view kRowEnd = "</Row>";

// A mark start that the text does not hold, so that every one found later is a mark.
std::string UnusedMark(std::string_view text) {
    // Tries prefixes in turn until one does not occur in the text, so any prefix found in the
    // skeleton later was written by the cut.
    for (unsigned attempt = 0;; ++attempt) {
        std::string mark = LongRowMark(attempt);
        if (text.find(mark) == std::string_view::npos) return mark;
    }
}

// Cuts the long rows of the table whose content starts at `from`, reading each character once;
// returns where the table ends, or npos.
std::size_t CutTable(std::string_view text, std::size_t from, std::size_t minLength,
                     std::vector<std::pair<std::size_t, std::size_t>>& spans) {
    // Moves from one "<" to the next; a row counts only when "<Row>" is directly followed by
    // "</Row>", so rows holding nested elements are never cut.
    std::size_t at = text.find('<', from);
    while (at != std::string_view::npos && text.compare(at, kTableEnd.size(), kTableEnd) != 0) {
        const std::size_t next = text.find('<', at + 1);
        if (next != std::string_view::npos && text.compare(at, kRowStart.size(), kRowStart) == 0 &&
            text.compare(next, kRowEnd.size(), kRowEnd) == 0) {
            const std::size_t start = at + kRowStart.size();
            if (next - start >= minLength && WritesAsItself(text.substr(start, next - start))) spans.emplace_back(start, next);
        }
        at = next;
    }
    // Returns the position of "</SimpleTable>", where the outer search for the next table resumes;
    // npos means an unclosed table and ends the scan.
    return at;
}

}  // namespace

std::string LongRowMark(unsigned attempt) { return "npar-long-row-" + std::to_string(attempt) + "-"; }

bool MarksAlone(const CutRows& cut) {
    std::size_t count = 0;
    // Searching again from one past each hit counts every occurrence, overlapping ones too, so
    // stray copies of the mark make the count differ from the number of rows.
    for (std::size_t at = cut.skeleton.find(cut.mark); at != std::string::npos; at = cut.skeleton.find(cut.mark, at + 1)) ++count;
    return count == cut.rows.size();
}

CutRows CutLongRows(std::string_view text, std::size_t minLength) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t table = text.find(kTableStart); table != std::string_view::npos; table = text.find(kTableStart, table)) {
        table = CutTable(text, table + kTableStart.size(), minLength, spans);
        if (table == std::string_view::npos) break;
    }
    CutRows cut;
    if (spans.empty()) return cut;
    cut.mark = UnusedMark(text);
    std::size_t copied = 0;
    for (const auto& [start, end] : spans) {
        cut.skeleton.append(text.substr(copied, start - copied));
        // Example: with prefix "npar-long-row-0-", the third cut row becomes "npar-long-row-0-2."
        // in the skeleton.
        cut.skeleton += cut.mark + std::to_string(cut.rows.size()) + ".";
        cut.rows.push_back(text.substr(start, end - start));
        copied = end;
    }
    cut.skeleton.append(text.substr(copied));
    return cut;
}

std::optional<std::string> SpliceRows(std::string_view assembled, const CutRows& cut) {
    std::size_t length = assembled.size();
    for (std::string_view row : cut.rows) length += row.size();
    std::string whole;
    // Reserves room for the assembled text plus every row, an upper bound because some marks may
    // be gone.
    whole.reserve(length);
    std::vector<bool> placed(cut.rows.size(), false);
    std::size_t copied = 0;
    // Each search resumes after the "." just consumed, so a row's own text is never scanned for
    // marks.
    for (std::size_t at = assembled.find(cut.mark); at != std::string_view::npos; at = assembled.find(cut.mark, copied)) {
        const char* number = assembled.data() + at + cut.mark.size();
        std::size_t index = 0;
        const auto read = std::from_chars(number, assembled.data() + assembled.size(), index);
        // Fails when the number cannot be read, the text ends after it, no "." follows, the index
        // is beyond the rows, or the row was already placed.
        if (read.ec != std::errc() || read.ptr == assembled.data() + assembled.size() || *read.ptr != '.' ||
            index >= placed.size() || placed[index])
            return std::nullopt;
        placed[index] = true;
        whole.append(assembled.substr(copied, at - copied));
        whole.append(cut.rows[index]);
        copied = static_cast<std::size_t>(read.ptr + 1 - assembled.data());
    }
    whole.append(assembled.substr(copied));
    return whole;
}
