#include "host/present/chart/Charts.h"

#include <algorithm>
#include <numeric>

#include "host/present/chart/Axes.h"

namespace {

// Keeps the kMaxBars - 1 categories with the largest first series, in their own order, and sums
// the rest into one.
void Aggregate(BarChartData& data, std::vector<std::string>& notes) {
    const std::size_t count = data.categories.size();
    if (count <= kMaxBars || data.series.empty()) return;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto& first = data.series.front().values;
    std::stable_sort(order.begin(), order.end(), [&first](std::size_t a, std::size_t b) { return first[a] > first[b]; });
    std::vector<bool> kept(count, false);
    for (std::size_t k = 0; k + 1 < kMaxBars; ++k) kept[order[k]] = true;
    BarChartData out{data.title, data.categoryTitle, data.valueTitle, {}, {}};
    for (const auto& series : data.series) out.series.push_back({series.name, {}});
    std::vector<double> rest(data.series.size(), 0);
    for (std::size_t c = 0; c < count; ++c) {
        if (kept[c]) out.categories.push_back(data.categories[c]);
        for (std::size_t s = 0; s < data.series.size(); ++s) {
            if (kept[c]) out.series[s].values.push_back(data.series[s].values[c]);
            else rest[s] += data.series[s].values[c];
        }
    }
    const std::size_t others = count - (kMaxBars - 1);
    out.categories.push_back("other (" + std::to_string(others) + ")");
    for (std::size_t s = 0; s < out.series.size(); ++s) out.series[s].values.push_back(rest[s]);
    notes.push_back("Of " + std::to_string(count) + " categories the " + std::to_string(kMaxBars - 1) +
                    " largest are drawn; the other " + std::to_string(others) + " are summed into the last bar.");
    data = std::move(out);
}

}  // namespace

std::string SeriesStyle(std::size_t k) { return "s" + std::to_string(k % 8); }

Figure BarChart(BarChartData data) {
    Figure figure;
    Aggregate(data, figure.notes);
    DrawTitle(figure, data.title);
    const PlotArea area = StandardArea(figure);
    double top = 0;
    for (const auto& series : data.series)
        for (double value : series.values) top = std::max(top, value);
    const auto ticks = NiceTicks(0, top);
    const LinearScale y = ScaleOver(ticks, area.bottom, area.top);
    DrawValueAxisY(figure, area, y, ticks, data.valueTitle);
    const BandScale bands{data.categories.size(), area.left, area.right, 0.2};
    const double width = bands.Width() / static_cast<double>(std::max<std::size_t>(data.series.size(), 1));
    std::vector<std::string> names, styles;
    for (std::size_t s = 0; s < data.series.size(); ++s) {
        names.push_back(data.series[s].name);
        styles.push_back(SeriesStyle(s));
        for (std::size_t c = 0; c < data.categories.size() && c < data.series[s].values.size(); ++c) {
            const double x = bands.Start(c) + width * static_cast<double>(s);
            const double value = data.series[s].values[c];
            figure.Add(RectShape(x, y(value), x + width, y(0), "bar " + SeriesStyle(s),
                                 data.categories[c] + ", " + data.series[s].name + ": " + ValueLabel(value)));
        }
    }
    DrawBandAxisX(figure, area, bands, data.categories, data.categoryTitle);
    if (data.series.size() > 1) DrawLegend(figure, area, names, styles);
    return figure;
}
