#pragma once
// The line each record starts on, for error texts. Records mostly follow one another line by
// line, so only the rows where that run breaks (empty lines, line breaks inside quotes) are
// kept: a file of ten million plain records needs one entry.

#include <cstddef>
#include <cstdint>
#include <vector>

class RowLines {
public:
    void Add(std::uint64_t line) {
        if (rows_ == 0 || line != last_ + 1) jumps_.push_back(Jump{rows_, line});
        last_ = line;
        ++rows_;
    }
    std::size_t Size() const { return rows_; }
    std::uint64_t Line(std::size_t row) const;
    // Appends `other`, whose lines count from `lineOffset` + 1.
    void Append(const RowLines& other, std::uint64_t lineOffset);
    std::vector<std::uint64_t> All() const;

private:
    struct Jump {
        std::size_t row;
        std::uint64_t line;
    };
    std::vector<Jump> jumps_;
    std::size_t rows_ = 0;
    std::uint64_t last_ = 0;
};
