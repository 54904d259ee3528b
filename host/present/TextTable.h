#pragma once
// A plain-text table whose cells wrap at word boundaries within fixed column widths.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct TextColumn {
    std::string title;
    std::size_t width;
};

// Prints the titles, a rule, then the rows; "\n" in a cell starts a new line within it. Rows that
// take several lines are set apart by a blank line so each reads as one unit.
void PrintTable(std::ostream& out, const std::vector<TextColumn>& columns,
                const std::vector<std::vector<std::string>>& rows);

// `text` broken into lines of at most `width` characters (longer words are cut).
std::vector<std::string> WrapText(const std::string& text, std::size_t width);

// One list item: "  " + `text` wrapped at `width`, continuation lines indented by four spaces.
void PrintListItem(std::ostream& out, const std::string& text, std::size_t width = 96);
