/*
 * Groups value/count pairs into equal-width bins on round edges, and draws those bins as a
 * histogram of bars. Vertical reference lines can be added, and the x range widens to include
 * them.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>
#include <cmath>

#include "host/present/chart/Axes.h"

// The bin edges are the nice ticks over the values. For example, values from 3 to 47 with target 5
// give edges 0, 10, …, 50 and five bins.
std::vector<Bin> BinValues(const std::vector<double>& values, const std::vector<double>& counts, int target) {
    std::vector<Bin> bins;
    // With no values there is no range, so no bins are made.
    if (values.empty()) return bins;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const auto edges = NiceTicks(*low, *high, target);
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) bins.push_back({edges[k], edges[k + 1], 0});
    // This relies on NiceTicks, which returns at least two evenly spaced ticks even when all
    // values are equal.
    const double width = edges[1] - edges[0];
    // Only pairs present in both lists are counted.
    for (std::size_t k = 0; k < values.size() && k < counts.size(); ++k) {
        // the last edge belongs to the last bin
        auto index = static_cast<std::size_t>(std::floor((values[k] - edges.front()) / width));
        // In the example, a value of 50 gives index 5, which is clamped into the last bin [40,
        // 50]. Values are never below the first edge, so the index is never negative.
        bins[std::min(index, bins.size() - 1)].count += counts[k];
    }
    return bins;
}

Figure Histogram(const std::string& title, const std::string& xTitle, const std::vector<Bin>& bins,
                 const std::vector<Reference>& references) {
    Figure figure;
    DrawTitle(figure, title);
    const PlotArea area = StandardArea(figure);
    // With no bins, the x range falls back to [0, 1].
    double top = 0, low = bins.empty() ? 0 : bins.front().low, high = bins.empty() ? 1 : bins.back().high;
    for (const auto& bin : bins) top = std::max(top, bin.count);
    for (const auto& reference : references) low = std::min(low, reference.x), high = std::max(high, reference.x);
    const auto xTicks = NiceTicks(low, high);
    const auto yTicks = NiceTicks(0, top);
    const LinearScale x = ScaleOver(xTicks, area.left, area.right);
    const LinearScale y = ScaleOver(yTicks, area.bottom, area.top);
    DrawValueAxisY(figure, area, y, yTicks, "Count");
    for (const auto& bin : bins)
        figure.Add(RectShape(x(bin.low), y(bin.count), x(bin.high), y(0), "bar s0",
                             ValueLabel(bin.low) + " to " + ValueLabel(bin.high) + ": " + ValueLabel(bin.count)));
    DrawValueAxisX(figure, area, x, xTicks, xTitle);
    for (std::size_t k = 0; k < references.size(); ++k) {
        const double at = x(references[k].x);
        // The lines are styled "reference r0", "r1", … by position, which the style sheet draws in
        // different colours and dashes.
        figure.Add(Shape{Shape::Line, {{at, area.top}, {at, area.bottom}}, 0, references[k].label, "reference r" + std::to_string(k), "", false});
        // labels stacked from the top so two close lines stay readable
        const bool right = at < (area.left + area.right) / 2;
        figure.Add(TextShape(at + (right ? 4 : -4), area.top + 12 + 14 * static_cast<double>(k), references[k].label,
                             "reference-label r" + std::to_string(k), right ? "start" : "end"));
    }
    return figure;
}
