/*
 * Tests the chart layer: the tick and scale helpers, the bar, box, line and histogram builders
 * that return a Figure of styled shapes, and the SVG renderer. The helpers at the top pick shapes
 * out of a Figure by style word and read a rectangle's vertical extent. They let each test check
 * geometry, such as shared baselines, proportional heights, order and escaping, without depending
 * on exact pixel positions.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "host/present/chart/Axes.h"
#include "host/present/chart/Charts.h"

namespace {

// The style is a space-separated list of words, and padding both sides with spaces matches whole
// words only, so "bar" does not match "bars". The pointers refer into figure.shapes and stay valid
// only as long as the figure does; they keep the order in which the shapes were added.
std::vector<const Shape*> Shapes(const Figure& figure, const std::string& style) {
    std::vector<const Shape*> found;
    for (const auto& shape : figure.shapes)
        if ((" " + shape.style + " ").find(" " + style + " ") != std::string::npos) found.push_back(&shape);
    return found;
}

// A rectangle is stored as two corners in either order. Screen y grows downwards, so the smaller y
// is the top.
double Top(const Shape& rect) { return std::min(rect.points[0].y, rect.points[1].y); }
double Bottom(const Shape& rect) { return std::max(rect.points[0].y, rect.points[1].y); }

TEST(ChartScale, NiceTicksCoverTheRangeInRoundSteps) {
    const struct {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {0, 73, {0, 20, 40, 60, 80}},
        {0.31, 0.64, {0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65}},
        {-3.2, 7.9, {-4, -2, 0, 2, 4, 6, 8}},
        {5, 5, {4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6}},  // one point is widened by a tenth each way
        {0, 0, {-1, -0.5, 0, 0.5, 1}},
    };
    for (const auto& item : cases) {
        const auto ticks = NiceTicks(item.low, item.high);
        ASSERT_EQ(ticks.size(), item.ticks.size()) << item.low << ".." << item.high;
        for (std::size_t k = 0; k < ticks.size(); ++k) EXPECT_NEAR(ticks[k], item.ticks[k], 1e-12) << item.low << ".." << item.high;
    }
    EXPECT_EQ(TickLabel(0.35, 0.05), "0.35");
    EXPECT_EQ(TickLabel(40, 20), "40");
    EXPECT_EQ(TickLabel(2e6, 1e6), "2e+06");
}

TEST(ChartScale, LinearAndBandScalesMapIntoTheirRanges) {
    // Maps the domain 0..80 onto 300..40, so y(40) = 300 + (40 / 80) * (40 - 300) = 170.
    const LinearScale y{0, 80, 300, 40};  // vertical: larger values higher up
    EXPECT_DOUBLE_EQ(y(0), 300);
    EXPECT_DOUBLE_EQ(y(80), 40);
    EXPECT_DOUBLE_EQ(y(40), 170);
    // Four bands over 100..500 are 100 wide each; padding 0.2 leaves 80 for the drawn width.
    const BandScale bands{4, 100, 500, 0.2};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_GE(bands.Start(k), 100 + 100.0 * static_cast<double>(k));
        EXPECT_LE(bands.Start(k) + bands.Width(), 100 + 100.0 * static_cast<double>(k + 1));
    }
    EXPECT_DOUBLE_EQ(bands.Width(), 80);
}

TEST(ChartBars, BarsStandOnTheAxisWithHeightsInProportion) {
    // The fields are title, category axis, value axis, categories, then series, each series a name
    // and one value per category.
    const Figure figure = BarChart({"Counts", "Category", "Records", {"a", "b", "c"}, {{"observed", {10, 20, 40}}, {"expected", {20, 20, 30}}}});
    const auto bars = Shapes(figure, "bar");
    ASSERT_EQ(bars.size(), 6u);
    const double base = Bottom(*bars[0]);
    for (const Shape* bar : bars) EXPECT_DOUBLE_EQ(Bottom(*bar), base);
    // heights of 10, 20 and 40 double each time; bars of one category sit side by side
    const double h10 = base - Top(*bars[0]), h20 = base - Top(*bars[1]), h40 = base - Top(*bars[2]);
    EXPECT_NEAR(h20, 2 * h10, 1e-9);
    EXPECT_NEAR(h40, 2 * h20, 1e-9);
    EXPECT_DOUBLE_EQ(bars[3]->points[0].x, bars[0]->points[1].x);
    EXPECT_EQ(figure.Count("swatch"), 2u);  // a legend for two series
    EXPECT_EQ(figure.title, "Counts");
}

// k % 7 == 0 gives 143 values of 100 and 857 of 1, 15157 in all. The 40 kept bars are all 100s,
// 4000, so the note's other 960 (1000 - 40) hold 11157.
TEST(ChartBars, AThousandCategoriesBecomeFortyLabelledRowsWithANote) {
    BarChartData data{"Many", "Category", "Records", {}, {{"observed", {}}}};
    double total = 0;
    for (int k = 0; k < 1000; ++k) {
        data.categories.push_back("category number " + std::to_string(k) + " with a long name");
        data.series[0].values.push_back(k % 7 == 0 ? 100 : 1);
        total += data.series[0].values.back();
    }
    const Figure figure = BarChart(data);
    const auto bars = Shapes(figure, "bar");
    ASSERT_EQ(bars.size(), kMaxBars);
    // the largest categories are kept: every drawn bar is one of the 100s
    for (const Shape* bar : bars) EXPECT_NE(bar->text.find(": 100"), std::string::npos) << bar->text;
    ASSERT_EQ(figure.notes.size(), 1u);
    EXPECT_NE(figure.notes[0].find("the other 960 (observed " + std::to_string(static_cast<int>(total) - 4000) + " in all)"),
              std::string::npos)
        << figure.notes[0];
    // one row per category, each name before its bar and whole in the bar's tooltip
    const auto labels = Shapes(figure, "tick-label");
    std::size_t names = 0;
    for (const Shape* label : labels)
        if (label->anchor == "end") {
            ++names;
            EXPECT_LT(label->points[0].x, bars[0]->points[0].x);
        }
    EXPECT_EQ(names, kMaxBars);
    EXPECT_GE(figure.height, 20.0 * kMaxBars);
    EXPECT_EQ(bars[0]->text.rfind("category number 0 with a long name", 0), 0u);
}

TEST(ChartBars, AFewShortNamesStandAsColumns) {
    // Two short names with one series: vertical columns, no overflow note and no legend.
    const Figure figure = BarChart({"Few", "Group", "Records", {"A", "B"}, {{"records", {3, 4}}}});
    const auto bars = Shapes(figure, "bar");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_LT(bars[0]->points[1].x, bars[1]->points[0].x);  // side by side
    EXPECT_TRUE(figure.notes.empty());
    EXPECT_EQ(figure.Count("swatch"), 0u);  // one series needs no legend
}

TEST(ChartBoxes, WhiskersBoxAndMedianInValueOrderWithOutliers) {
    // Each box is a name, five increasing values, then its outliers; VC's outliers are given as 40
    // then 1, the order checked below.
    const Figure figure = BoxPlotChart("Len by supp", "supp", "len", {{"OJ", 8.2, 15.2, 22.7, 25.8, 30.9, {}}, {"VC", 4.2, 11.2, 16.5, 23.3, 33.9, {40, 1}}});
    const auto boxes = Shapes(figure, "box");
    const auto medians = Shapes(figure, "median");
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(medians.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_GT(medians[k]->points[0].y, Top(*boxes[k]));     // the median lies inside its box
        EXPECT_LT(medians[k]->points[0].y, Bottom(*boxes[k]));
    }
    // VC's upper quartile 23.3 lies above OJ's lower quartile 15.2, so both boxes share one value
    // scale.
    EXPECT_LT(Top(*boxes[1]), Bottom(*boxes[0]));
    const auto outliers = Shapes(figure, "outlier");
    ASSERT_EQ(outliers.size(), 2u);
    EXPECT_LT(outliers[0]->points[0].y, Top(*boxes[1]));     // 40 above the box
    EXPECT_GT(outliers[1]->points[0].y, Bottom(*boxes[1]));  // 1 below it
}

TEST(ChartLines, StepFunctionsHoldTheirValueUntilTheNextJump) {
    const Curve steps{"observed", {{0, 0}, {1, 0.5}, {2, 1}}, true};
    const Curve smooth{"fitted", {{0, 0}, {1, 0.5}, {2, 1}}, false};
    const Figure figure = LineChart("Ecdf", "x", "F", {steps, smooth}, {{1, 0.5, 0.2, "largest distance 0.3"}});
    const auto curves = Shapes(figure, "curve");
    ASSERT_EQ(curves.size(), 2u);
    // With the step flag the points (0,0), (1,0.5), (2,1) become (0,0), (1,0), (1,0.5), (2,0.5),
    // (2,1): each jump first keeps the old value up to the new x.
    ASSERT_EQ(curves[0]->points.size(), 5u);  // each jump adds the corner before it
    EXPECT_DOUBLE_EQ(curves[0]->points[1].y, curves[0]->points[0].y);
    EXPECT_DOUBLE_EQ(curves[0]->points[1].x, curves[0]->points[2].x);
    EXPECT_EQ(curves[1]->points.size(), 3u);
    const auto marks = Shapes(figure, "mark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_DOUBLE_EQ(marks[0]->points[0].x, curves[1]->points[1].x);  // at x = 1
}

TEST(ChartHistogram, BinsKeepEveryCountAndReferencesAreDrawn) {
    const std::vector<double> values = {10, 12, 13, 25, 26, 51, 70}, counts = {1, 2, 1, 3, 1, 1, 2};
    // Weighted counts 1+2+1+3+1+1+2 make 11, which the six contiguous bins must keep in total.
    const auto bins = BinValues(values, counts, 6);
    double total = 0;
    for (std::size_t k = 0; k < bins.size(); ++k) {
        total += bins[k].count;
        if (k > 0) {
            EXPECT_DOUBLE_EQ(bins[k].low, bins[k - 1].high);
        }
    }
    EXPECT_EQ(total, 11);
    EXPECT_LE(bins.front().low, 10);
    EXPECT_GE(bins.back().high, 70);
    // The largest value, 70 with count 2, has to land in the last bin and not past its upper edge.
    EXPECT_EQ(bins.back().count, 2);  // the largest value falls in the last bin
    const Figure figure = Histogram("Breaks", "breaks", bins, {{25, "test value 25"}});
    EXPECT_EQ(Shapes(figure, "bar").size(), bins.size());
    EXPECT_EQ(Shapes(figure, "reference").size(), 1u);
}

TEST(ChartText, LongNamesAreCutToFitAndTextIsEscaped) {
    EXPECT_EQ(FitLabel("short", 100), "short");
    // ten characters fit: the start and the end of the name, an ellipsis between
    EXPECT_EQ(FitLabel("a long name of the survey number 12", 62), "a lon\u2026r 12");
    // Each é is two bytes in UTF-8, and the cut must not split one.
    EXPECT_EQ(FitLabel("\u00e9\u00e9\u00e9\u00e9\u00e9", 24.8), "\u00e9\u00e9\u2026\u00e9");  // cut between characters
    Figure figure;
    figure.title = "a < b & \"c\"";
    figure.Add(TextShape(1, 2, "x<y", "label"));
    const std::string svg = RenderSvg(figure);
    EXPECT_NE(svg.find("<title>a &lt; b &amp; &quot;c&quot;</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">x&lt;y</text>"), std::string::npos) << svg;
    // The raw text must not appear anywhere, so every place where text is written gets escaped.
    EXPECT_EQ(svg.find("x<y"), std::string::npos);
}

}  // namespace
