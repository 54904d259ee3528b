/*
 * Maps rows back to file lines from the sparse jumps and joins the jumps of ranges read apart.
 * Each jump holds the first row of a run and its line; later rows of the run lie on the following
 * lines.
 */
#include "host/input/RowLines.h"

#include <algorithm>

std::uint64_t RowLines::Line(std::size_t row) const {
    // The last jump at or below `row`; the first jump is at row 0, so it exists for any row <
    // Size(). Example: jumps {0,1},{5,9}, row 7 gives 9 + 2 = 11.
    const auto after = std::upper_bound(jumps_.begin(), jumps_.end(), row, [](std::size_t r, const Jump& jump) { return r < jump.row; });
    const Jump& jump = *(after - 1);
    return jump.line + (row - jump.row);
}

void RowLines::Append(const RowLines& other, std::uint64_t lineOffset) {
    for (std::size_t i = 0; i < other.jumps_.size(); ++i) {
        const Jump& jump = other.jumps_[i];
        const std::uint64_t line = jump.line + lineOffset;
        if (rows_ == 0 || line != last_ + 1) jumps_.push_back(Jump{rows_ + jump.row, line});
        const std::size_t end = i + 1 < other.jumps_.size() ? other.jumps_[i + 1].row : other.rows_;
        // The line of the run's last row; the run ends at the next jump's row or at other's row
        // count.
        last_ = line + (end - jump.row - 1);
        // A run that continues the previous one adds no jump; its rows still count below.
    }
    rows_ += other.rows_;
}

std::vector<std::uint64_t> RowLines::All() const {
    std::vector<std::uint64_t> lines(rows_);
    for (std::size_t row = 0; row < rows_; ++row) lines[row] = Line(row);
    return lines;
}
