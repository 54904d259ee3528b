/*
 * Draws a table of counts as a heat map of shaded cells, each labelled with its count, with
 * category bands down the rows and across the columns. The largest count sets the darkest shade.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>

#include "host/present/chart/Axes.h"

Figure GridChart(const std::string& title, const std::string& rowTitle, const std::string& columnTitle,
                 const std::vector<std::string>& rows, const std::vector<std::string>& columns,
                 const std::vector<std::vector<double>>& counts) {
    Figure figure;
    DrawTitle(figure, title);
    // The 150-pixel argument makes room on the left for the row category names.
    const PlotArea area = StandardArea(figure, 150);
    double top = 0;
    for (const auto& row : counts)
        for (double count : row) top = std::max(top, count);
    const BandScale across{columns.size(), area.left, area.right, 0.04};
    // A 0.04 padding leaves only a thin gap between cells.
    const BandScale down{rows.size(), area.top, area.bottom, 0.04};
    // Both bounds apply, so a name list longer than the counts, or a short row, simply leaves
    // cells undrawn instead of reading past the end.
    for (std::size_t r = 0; r < rows.size() && r < counts.size(); ++r)
        for (std::size_t c = 0; c < columns.size() && c < counts[r].size(); ++c) {
            // With no positive count every cell gets shade0. For example, a count of 59 against a
            // top of 100 gives 2.95, which becomes shade 2. A count equal to the top gives 5,
            // clamped to 4.
            const double share = top > 0 ? counts[r][c] / top : 0;
            // five shades of one hue, darkest for the largest count
            const int shade = std::min(4, static_cast<int>(share * 5));
            figure.Add(RectShape(across.Start(c), down.Start(r), across.Start(c) + across.Width(), down.Start(r) + down.Width(),
                                 "cell shade" + std::to_string(shade), rows[r] + " / " + columns[c] + ": " + ValueLabel(counts[r][c])));
            // Shades 3 and 4 are the darkest fills, so their labels use the "dark" class, which
            // the style sheet makes white. The +4 moves the text baseline down so the digits sit
            // near the cell's middle.
            figure.Add(TextShape(across.Centre(c), down.Centre(r) + 4, ValueLabel(counts[r][c]),
                                 shade >= 3 ? "cell-label dark" : "cell-label"));
        }
    DrawBandAxisY(figure, area, down, rows);
    DrawBandAxisX(figure, area, across, columns, columnTitle);
    // The row title is drawn vertically at x 14, centred on the plot's height and fitted to it.
    Shape text = TextShape(14, (area.top + area.bottom) / 2, FitLabel(rowTitle, area.bottom - area.top), "axis-title");
    text.vertical = true;
    figure.Add(text);
    return figure;
}
