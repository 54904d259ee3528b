// The long rows of value tables (a cell per distinct value or category of a field, tens of
// megabytes) kept out of the parsed document while the stored document is assembled: each is
// replaced by a short mark, the small rest is parsed, rearranged and written, and the rows are
// put back in place of their marks. The rows are copied once, not parsed and written again.
//
// Only the rows of "Interval" tables are cut, which the assembly moves but never reads or
// changes, and only those that XML writes as they read (WritesAsItself): the document comes
// out as parsing and writing the whole text would give it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CutRows {
    std::string skeleton;                // the text with each cut row's content replaced by its mark
    std::vector<std::string_view> rows;  // the cut rows' content, viewed in the original text
    std::string mark;                    // the start of every mark, found nowhere in the original
};

// Rows of at least `minLength` characters are cut from `text`, which must outlive the result.
CutRows CutLongRows(std::string_view text, std::size_t minLength);

// The mark of the given attempt: a text the cut tries in turn until the text does not hold it.
std::string LongRowMark(unsigned attempt);
// Whether the skeleton holds the mark exactly once a row, so that no other text of it does.
bool MarksAlone(const CutRows& cut);

// `assembled` (written from the skeleton) with the rows back in place of their marks; a row
// whose mark is gone went with its table (a field the assembly drops). Nothing when a mark is
// there twice or is not followed by a row's number.
std::optional<std::string> SpliceRows(std::string_view assembled, const CutRows& cut);
