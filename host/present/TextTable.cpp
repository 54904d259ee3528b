/*
 * Lays out plain-text tables and list items with word wrapping. WrapText splits text at newlines
 * and has WrapParagraph wrap each paragraph into one shared vector of lines; PrintTable wraps
 * every cell that way, then prints each row as many lines as its tallest cell, with PrintLine
 * padding each line.
 */
#include "host/present/TextTable.h"

#include <algorithm>
#include <string_view>

namespace {

// '\n' is not blank here because WrapText has already split the text at newlines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One pass over the paragraph: words are views into it and overlong ones are cut by moving the
// view, so the cost stays linear in the paragraph's length however long one word is.
void WrapParagraph(std::string_view paragraph, std::size_t width, std::vector<std::string>& lines) {
    std::string line;
    std::size_t next = 0;
    while (next < paragraph.size()) {
        while (next < paragraph.size() && IsBlank(paragraph[next])) ++next;
        std::size_t end = next;
        while (end < paragraph.size() && !IsBlank(paragraph[end])) ++end;
        std::string_view word = paragraph.substr(next, end - next);
        next = end;
        while (word.size() > width) {
            // An overlong word starts on a fresh line and is cut into width-long pieces; its tail
            // then joins like an ordinary word. With width 5, "ab abcdefghijk" gives "ab",
            // "abcde", "fghij", and "k" starts the next line.
            if (!line.empty()) lines.push_back(std::move(line)), line.clear();
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::move(line)), line.clear();
        if (!word.empty()) (line += line.empty() ? "" : " ") += word;
    }
    // Because `lines` gathers every paragraph, a blank paragraph yields an empty line only when
    // nothing came before it.
    if (!line.empty() || lines.empty()) lines.push_back(line);
}

void PrintLine(std::ostream& out, const std::vector<TextColumn>& columns, const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string& cell = c < cells.size() ? cells[c] : std::string();
        line += cell;
        // Each cell but the last is padded to its column's width plus two spaces of gap; trailing
        // spaces are then cut from the whole line.
        if (c + 1 < columns.size()) line += std::string(columns[c].width - cell.size() + 2, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    const std::string_view all(text);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        // The width is held to at least 1, since a zero width would never shorten an overlong
        // word.
        WrapParagraph(all.substr(start, end - start), std::max<std::size_t>(width, 1), lines);
        start = end + 1;
    }
    // Empty text still gives one empty line, so every cell is at least one line tall.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void PrintTable(std::ostream& out, const std::vector<TextColumn>& columns,
                const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> titles, rules;
    for (const auto& column : columns) {
        titles.push_back(column.title);
        rules.push_back(std::string(column.width, '-'));
    }
    PrintLine(out, columns, titles);
    PrintLine(out, columns, rules);
    std::vector<std::vector<std::vector<std::string>>> wrapped;
    // All cells are wrapped before any row is printed, because the blank lines between rows depend
    // on whether any row wraps.
    bool multiLine = false;
    for (const auto& row : rows) {
        wrapped.emplace_back();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            wrapped.back().push_back(WrapText(c < row.size() ? row[c] : "", columns[c].width));
            multiLine = multiLine || wrapped.back().back().size() > 1;
        }
    }
    for (std::size_t r = 0; r < wrapped.size(); ++r) {
        if (multiLine && r > 0) out << '\n';
        std::size_t height = 0;
        for (const auto& cell : wrapped[r]) height = std::max(height, cell.size());
        for (std::size_t k = 0; k < height; ++k) {
            std::vector<std::string> cells;
            for (const auto& cell : wrapped[r]) cells.push_back(k < cell.size() ? cell[k] : "");
            PrintLine(out, columns, cells);
        }
    }
}

void PrintListItem(std::ostream& out, const std::string& text, std::size_t width) {
    const auto lines = WrapText(text, width);
    for (std::size_t k = 0; k < lines.size(); ++k) out << (k ? "    " : "  ") << lines[k] << '\n';
}
