/*
 * Draws bar charts. BarChart first trims the data to kMaxBars categories and draws the title. It
 * takes the largest value over all series, never below 0, as the top of the value axis. It lays
 * the bars out as rows when there are more than kMaxColumns categories or any name is longer than
 * kColumnLabel bytes, and as columns otherwise. Both layouts split each category's band evenly
 * among the series and add a legend only for two or more series.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>
#include <numeric>

#include "host/present/chart/Axes.h"

namespace {

void DrawSeriesLegend(Figure& figure, const PlotArea& area, const BarChartData& data) {
    // A single series gets no legend.
    if (data.series.size() < 2) return;
    std::vector<std::string> names, styles;
    for (std::size_t s = 0; s < data.series.size(); ++s) {
        names.push_back(data.series[s].name);
        styles.push_back(SeriesStyle(s));
    }
    DrawLegend(figure, area, names, styles);
}

// Keeps the kMaxBars categories with the largest first series, in their own order; the note
// says how many were left out and what they held.
void Truncate(BarChartData& data, std::vector<std::string>& notes) {
    const std::size_t count = data.categories.size();
    if (count <= kMaxBars || data.series.empty()) return;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto& first = data.series.front().values;
    // A stable sort puts the largest values of the first series first, so equal values keep their
    // category order. The kept flags then rebuild the categories in their original order. Each
    // series is read by index up to count, so it needs a value for every category.
    std::stable_sort(order.begin(), order.end(), [&first](std::size_t a, std::size_t b) { return first[a] > first[b]; });
    std::vector<bool> kept(count, false);
    for (std::size_t k = 0; k < kMaxBars; ++k) kept[order[k]] = true;
    BarChartData out{data.title, data.categoryTitle, data.valueTitle, {}, {}};
    for (const auto& series : data.series) out.series.push_back({series.name, {}});
    // The total of the first series over the dropped categories, used in the note; with 45
    // categories, 5 are dropped.
    double rest = 0;
    for (std::size_t c = 0; c < count; ++c) {
        if (!kept[c]) {
            rest += first[c];
            continue;
        }
        out.categories.push_back(data.categories[c]);
        for (std::size_t s = 0; s < data.series.size(); ++s) out.series[s].values.push_back(data.series[s].values[c]);
    }
    notes.push_back("Of " + std::to_string(count) + " categories the " + std::to_string(kMaxBars) + " with the largest " +
                    data.series.front().name + " values are drawn; the other " + std::to_string(count - kMaxBars) +
                    " (" + data.series.front().name + " " + ValueLabel(rest) + " in all) are not.");
    data = std::move(out);
}

// Bars upwards over category names side by side: for a few short names.
void DrawColumns(Figure& figure, const BarChartData& data, double top) {
    const PlotArea area = StandardArea(figure);
    const auto ticks = NiceTicks(0, top);
    const LinearScale y = ScaleOver(ticks, area.bottom, area.top);
    DrawValueAxisY(figure, area, y, ticks, data.valueTitle);
    const BandScale bands{data.categories.size(), area.left, area.right, 0.2};
    // Each series gets an equal slice of the band. The max with 1 keeps an empty series list from
    // dividing by zero.
    const double width = bands.Width() / static_cast<double>(std::max<std::size_t>(data.series.size(), 1));
    for (std::size_t s = 0; s < data.series.size(); ++s)
        for (std::size_t c = 0; c < data.categories.size() && c < data.series[s].values.size(); ++c) {
            // Series s sits s slices into its band, and its rectangle runs from the value to the
            // zero line.
            const double x = bands.Start(c) + width * static_cast<double>(s), value = data.series[s].values[c];
            figure.Add(RectShape(x, y(value), x + width, y(0), "bar " + SeriesStyle(s),
                                 data.categories[c] + ", " + data.series[s].name + ": " + ValueLabel(value)));
        }
    DrawBandAxisX(figure, area, bands, data.categories, data.categoryTitle);
    DrawSeriesLegend(figure, area, data);
}

// Bars to the right, one row per category with its name before it: for many or long names.
void DrawRows(Figure& figure, const BarChartData& data, double top) {
    // The height grows with the rows: 20 px per category plus 110, so 30 categories give 710.
    figure.height = 110 + 20.0 * static_cast<double>(data.categories.size());
    // 270 px are kept left of the plot for the category names.
    const PlotArea area = StandardArea(figure, 270);
    const auto ticks = NiceTicks(0, top);
    const LinearScale x = ScaleOver(ticks, area.left, area.right);
    // Vertical grid lines are drawn here because DrawValueAxisX draws only tick marks.
    for (double tick : ticks) figure.Add(LineShape(x(tick), area.top, x(tick), area.bottom, "grid"));
    DrawValueAxisX(figure, area, x, ticks, data.valueTitle);
    const BandScale bands{data.categories.size(), area.top, area.bottom, 0.2};
    const double height = bands.Width() / static_cast<double>(std::max<std::size_t>(data.series.size(), 1));
    for (std::size_t s = 0; s < data.series.size(); ++s)
        for (std::size_t c = 0; c < data.categories.size() && c < data.series[s].values.size(); ++c) {
            const double y = bands.Start(c) + height * static_cast<double>(s), value = data.series[s].values[c];
            figure.Add(RectShape(x(0), y, x(value), y + height, "bar " + SeriesStyle(s),
                                 data.categories[c] + ", " + data.series[s].name + ": " + ValueLabel(value)));
        }
    DrawBandAxisY(figure, area, bands, data.categories);
    DrawSeriesLegend(figure, area, data);
}

// A category name wider than this many characters does not fit under a column.
constexpr std::size_t kColumnLabel = 14;
constexpr std::size_t kMaxColumns = 12;

}  // namespace

// The colours repeat after eight series: series 8 gets "s0" again.
std::string SeriesStyle(std::size_t k) { return "s" + std::to_string(k % 8); }

Figure BarChart(BarChartData data) {
    Figure figure;
    Truncate(data, figure.notes);
    DrawTitle(figure, data.title);
    double top = 0;
    for (const auto& series : data.series)
        for (double value : series.values) top = std::max(top, value);
    bool longNames = false;
    // size() counts bytes, so a name with multi-byte characters reaches the limit with fewer
    // characters.
    for (const auto& name : data.categories) longNames = longNames || name.size() > kColumnLabel;
    if (data.categories.size() > kMaxColumns || longNames) DrawRows(figure, data, top);
    else DrawColumns(figure, data, top);
    return figure;
}
