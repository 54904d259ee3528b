/*
 * Draws one polyline per curve on shared linear axes. Optional vertical marks with labels are
 * added, then a legend naming each curve by its series style. Curves can be stepped, so empirical
 * distribution functions draw as stairs.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>

#include "host/present/chart/Axes.h"

namespace {

// The drawn points of a curve; a step function keeps its value until the next point's x.
std::vector<Point> Path(const Curve& curve, const LinearScale& x, const LinearScale& y) {
    std::vector<Point> path;
    for (std::size_t k = 0; k < curve.points.size(); ++k) {
        const Point& point = curve.points[k];
        // For a stepped curve, the previous y is repeated at the new x before the jump. For
        // example, points (1, 0.2) and (3, 0.5) become (1, 0.2), (3, 0.2), (3, 0.5).
        if (curve.stepped && k > 0) path.push_back({x(point.x), y(curve.points[k - 1].y)});
        path.push_back({x(point.x), y(point.y)});
    }
    return path;
}

}  // namespace

Figure LineChart(const std::string& title, const std::string& xTitle, const std::string& yTitle,
                 const std::vector<Curve>& curves, const std::vector<Mark>& marks) {
    Figure figure;
    DrawTitle(figure, title);
    const PlotArea area = StandardArea(figure);
    double low = 0, high = 0, top = 0, bottom = 0;
    // The first point seeds all four bounds. With no points they stay at 0, and NiceTicks widens
    // that empty range.
    bool any = false;
    for (const auto& curve : curves)
        for (const auto& point : curve.points) {
            low = any ? std::min(low, point.x) : point.x;
            high = any ? std::max(high, point.x) : point.x;
            bottom = any ? std::min(bottom, point.y) : point.y;
            top = any ? std::max(top, point.y) : point.y;
            any = true;
        }
    const auto xTicks = NiceTicks(low, high);
    // The y axis always includes zero, so a curve that stays above zero still starts its axis at
    // 0.
    const auto yTicks = NiceTicks(std::min(bottom, 0.0), top);
    const LinearScale x = ScaleOver(xTicks, area.left, area.right);
    const LinearScale y = ScaleOver(yTicks, area.bottom, area.top);
    DrawValueAxisY(figure, area, y, yTicks, yTitle);
    DrawValueAxisX(figure, area, x, xTicks, xTitle);
    std::vector<std::string> names, styles;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        // Curve k's style is SeriesStyle(k), and the legend gets the same style list, so the
        // legend swatches match the curves.
        figure.Add(Shape{Shape::Polyline, Path(curves[k], x, y), 0, curves[k].name, "curve " + SeriesStyle(k), "", false});
        names.push_back(curves[k].name);
        styles.push_back(SeriesStyle(k));
    }
    for (const auto& mark : marks) {
        // A mark is a vertical segment at x from y0 to y1. Its label starts 4 pixels right of it,
        // halfway up the segment.
        figure.Add(Shape{Shape::Line, {{x(mark.x), y(mark.y0)}, {x(mark.x), y(mark.y1)}}, 0, mark.label, "mark", "", false});
        figure.Add(TextShape(x(mark.x) + 4, (y(mark.y0) + y(mark.y1)) / 2, mark.label, "mark-label", "start"));
    }
    DrawLegend(figure, area, names, styles);
    return figure;
}
