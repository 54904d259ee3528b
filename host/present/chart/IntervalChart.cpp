/*
 * Draws one row per estimate: a horizontal interval line with end caps and a dot at the point
 * estimate. Value grid lines and optional vertical reference lines are drawn behind them, and the
 * value range takes in every bound, estimate and reference.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>

#include "host/present/chart/Axes.h"

Figure IntervalChart(const std::string& title, const std::string& valueTitle, const std::vector<Estimate>& rows,
                     const std::vector<Reference>& references) {
    Figure figure;
    // The figure grows 36 pixels per row with a minimum of 160. For example, 1 row gives 160 and 3
    // rows give 208.
    figure.height = std::max(160.0, 100.0 + 36.0 * static_cast<double>(rows.size()));
    DrawTitle(figure, title);
    // The 170-pixel argument leaves room for the row names on the left.
    const PlotArea area = StandardArea(figure, 170);
    // The range starts from the first row's own bounds, or [0, 1] with no rows. Estimates are also
    // included in case they lie outside their interval.
    double low = rows.empty() ? 0 : rows.front().lower, high = rows.empty() ? 1 : rows.front().upper;
    for (const auto& row : rows) low = std::min({low, row.lower, row.estimate}), high = std::max({high, row.upper, row.estimate});
    for (const auto& reference : references) low = std::min(low, reference.x), high = std::max(high, reference.x);
    const auto ticks = NiceTicks(low, high);
    const LinearScale x = ScaleOver(ticks, area.left, area.right);
    // Grid lines are added before the rows, so the intervals draw over them.
    for (double tick : ticks) figure.Add(LineShape(x(tick), area.top, x(tick), area.bottom, "grid"));
    DrawValueAxisX(figure, area, x, ticks, valueTitle);
    // A padding of 0.3 spaces the rows apart. Only each band's centre is used.
    const BandScale bands{rows.size(), area.top, area.bottom, 0.3};
    std::vector<std::string> names;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double y = bands.Centre(k);
        const auto& row = rows[k];
        // The interval line carries the tooltip text. Caps and dot share the row's series class,
        // so each row gets its own colour.
        figure.Add(Shape{Shape::Line, {{x(row.lower), y}, {x(row.upper), y}}, 0,
                         row.name + ": " + ValueLabel(row.lower) + " to " + ValueLabel(row.upper), "interval " + SeriesStyle(k), "", false});
        figure.Add(LineShape(x(row.lower), y - 6, x(row.lower), y + 6, "interval " + SeriesStyle(k)));
        figure.Add(LineShape(x(row.upper), y - 6, x(row.upper), y + 6, "interval " + SeriesStyle(k)));
        figure.Add(Shape{Shape::Circle, {{x(row.estimate), y}}, 4.5, row.name + " estimate: " + ValueLabel(row.estimate),
                         "estimate " + SeriesStyle(k), "", false});
        names.push_back(row.name);
    }
    DrawBandAxisY(figure, area, bands, names);
    for (const auto& reference : references) {
        // Every reference shares style r0, so all of them draw alike. Each label sits centred 6
        // pixels above the plot.
        figure.Add(Shape{Shape::Line, {{x(reference.x), area.top}, {x(reference.x), area.bottom}}, 0, reference.label, "reference r0", "", false});
        figure.Add(TextShape(x(reference.x), area.top - 6, reference.label, "reference-label r0"));
    }
    return figure;
}
