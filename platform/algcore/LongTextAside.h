// Long rows of value tables kept out of a document's text as it is written: a writer whose stream
// carries a LongTextAside writes each such row as a short mark and keeps the row itself aside, so
// that tens of megabytes of cells are not written into the text, searched for and cut out again
// before the document is assembled (component/LongRowSplice.h puts them back).
//
// Only the rows of "Interval" tables are set aside, and only those that XML writes as they read
// (WritesAsItself): put back in place of their marks they give the text the writer would have
// written. A row is written as the mark, its index among the set-aside rows and ".".
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class XMLElement;

class LongTextAside {
public:
    LongTextAside(std::size_t minLength, std::string mark) : minLength_(minLength), mark_(std::move(mark)) {}

    // The aside that writers to `out` use (null: none); the stream does not own it.
    static void Attach(std::ostream& out, LongTextAside* aside);
    static LongTextAside* Of(std::ostream& out);

    // Whether `table`'s rows are ones that may be set aside.
    static bool HoldsLongRows(const XMLElement& table);
    // Writes the mark in place of `row` when the row is long and writes as itself, and keeps the
    // row: viewed when it `lasts` (its element outlives every use of this aside), else copied.
    // False, with nothing written, when the row is to be written as usual.
    bool Take(std::ostream& out, const std::string& row, bool lasts);

    const std::string& Mark() const { return mark_; }
    // The rows set aside, in the order of their marks' indices.
    const std::vector<std::string_view>& Rows() const { return rows_; }

private:
    std::size_t minLength_;
    std::string mark_;
    std::vector<std::string_view> rows_;
    std::deque<std::string> copies_;  // rows of passing elements; a deque keeps them in place
};
