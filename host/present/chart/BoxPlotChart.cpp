/*
 * Draws box plots side by side. BoxPlotChart keeps at most kMaxBoxes groups. It takes a single
 * value axis spanning the lowest to the highest whisker or outlier over all boxes. DrawBox then
 * adds each group's whiskers, caps, quartile box, median line and outlier circles within its band.
 */
#include "host/present/chart/Charts.h"

#include <algorithm>

#include "host/present/chart/Axes.h"

namespace {

void DrawBox(Figure& figure, const Box& box, const LinearScale& y, double left, double width, const std::string& style) {
    const double centre = left + width / 2;
    const std::string tip = box.name + ": median " + ValueLabel(box.median) + ", quartiles " + ValueLabel(box.q1) + " to " +
                            ValueLabel(box.q3) + ", whiskers " + ValueLabel(box.low) + " to " + ValueLabel(box.high);
    // Whiskers run from each quartile out to low and high, and each ends in a cap half the box
    // width across.
    figure.Add(LineShape(centre, y(box.high), centre, y(box.q3), "whisker"));
    figure.Add(LineShape(centre, y(box.q1), centre, y(box.low), "whisker"));
    figure.Add(LineShape(centre - width / 4, y(box.high), centre + width / 4, y(box.high), "whisker"));
    figure.Add(LineShape(centre - width / 4, y(box.low), centre + width / 4, y(box.low), "whisker"));
    // The box's tooltip carries all five numbers. The renderer orders the corners of the rectangle
    // from q3 to q1.
    figure.Add(RectShape(left, y(box.q3), left + width, y(box.q1), "box " + style, tip));
    figure.Add(LineShape(left, y(box.median), left + width, y(box.median), "median"));
    for (double value : box.outliers) {
        Shape point{Shape::Circle, {{centre, y(value)}}, 3.5, box.name + " outlier: " + ValueLabel(value), "outlier", "", false};
        figure.Add(point);
    }
}

}  // namespace

Figure BoxPlotChart(const std::string& title, const std::string& groupTitle, const std::string& valueTitle,
                    std::vector<Box> boxes) {
    Figure figure;
    if (boxes.size() > kMaxBoxes) {
        figure.notes.push_back("Only the first " + std::to_string(kMaxBoxes) + " of " + std::to_string(boxes.size()) +
                               " groups are drawn.");
        // The first kMaxBoxes groups are kept, in their order, and the note counts all of the
        // groups.
        boxes.resize(kMaxBoxes);
    }
    DrawTitle(figure, title);
    const PlotArea area = StandardArea(figure);
    double low = 0, high = 1;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        double boxLow = boxes[k].low, boxHigh = boxes[k].high;
        for (double value : boxes[k].outliers) boxLow = std::min(boxLow, value), boxHigh = std::max(boxHigh, value);
        // The first box sets low and high outright, so the starting values 0 and 1 remain only
        // when there are no boxes.
        low = k ? std::min(low, boxLow) : boxLow;
        high = k ? std::max(high, boxHigh) : boxHigh;
    }
    const auto ticks = NiceTicks(low, high);
    const LinearScale y = ScaleOver(ticks, area.bottom, area.top);
    DrawValueAxisY(figure, area, y, ticks, valueTitle);
    const BandScale bands{boxes.size(), area.left, area.right, 0.4};
    std::vector<std::string> names;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // Each box is at most 80 px wide and is placed from the start of its band.
        DrawBox(figure, boxes[k], y, bands.Start(k), std::min(bands.Width(), 80.0), SeriesStyle(k));
        names.push_back(boxes[k].name);
    }
    DrawBandAxisX(figure, area, bands, names, groupTitle);
    return figure;
}
