#pragma once
// The report's chart types, each drawn into a Figure from plain numbers.

#include <cstddef>
#include <string>
#include <vector>

#include "host/present/chart/Figure.h"

// Bars per category and series: columns for a few short names, rows (names before the bars)
// for many or long ones. Beyond kMaxBars categories only those with the largest first series
// are drawn, with a note saying what was left out.
inline constexpr std::size_t kMaxBars = 40;
struct Series {
    std::string name;
    std::vector<double> values;  // one per category
};
struct BarChartData {
    std::string title, categoryTitle, valueTitle;
    std::vector<std::string> categories;
    std::vector<Series> series;
};
Figure BarChart(BarChartData data);

// Box plots side by side: whiskers, quartile box, median line and outliers as circles. Beyond
// kMaxBoxes groups the rest are left out with a note.
inline constexpr std::size_t kMaxBoxes = 30;
struct Box {
    std::string name;
    double low = 0, q1 = 0, median = 0, q3 = 0, high = 0;
    std::vector<double> outliers;
};
Figure BoxPlotChart(const std::string& title, const std::string& groupTitle, const std::string& valueTitle,
                    std::vector<Box> boxes);

// Lines over a value axis: step functions (empirical distributions) or smooth curves, with
// vertical marks between two heights (where a distance is largest).
struct Curve {
    std::string name;
    std::vector<Point> points;  // in data units, ascending x
    bool stepped = false;
};
struct Mark {
    double x = 0, y0 = 0, y1 = 0;
    std::string label;
};
Figure LineChart(const std::string& title, const std::string& xTitle, const std::string& yTitle,
                 const std::vector<Curve>& curves, const std::vector<Mark>& marks);

// A histogram with labelled vertical lines (medians, test values, cut points).
struct Bin {
    double low = 0, high = 0, count = 0;
};
struct Reference {
    double x = 0;
    std::string label;
};
// Distinct values with their counts gathered into about `target` bins of a round width.
std::vector<Bin> BinValues(const std::vector<double>& values, const std::vector<double>& counts, int target = 15);
Figure Histogram(const std::string& title, const std::string& xTitle, const std::vector<Bin>& bins,
                 const std::vector<Reference>& references);

// Estimates with their intervals, one row each, on one value axis.
struct Estimate {
    std::string name;
    double estimate = 0, lower = 0, upper = 0;
};
Figure IntervalChart(const std::string& title, const std::string& valueTitle, const std::vector<Estimate>& rows,
                     const std::vector<Reference>& references = {});

// A cross-table as a grid of cells shaded by their count, the count written in each.
Figure GridChart(const std::string& title, const std::string& rowTitle, const std::string& columnTitle,
                 const std::vector<std::string>& rows, const std::vector<std::string>& columns,
                 const std::vector<std::vector<double>>& counts);

// The colour class of series k ("s0" ... "s7", the Okabe-Ito palette).
std::string SeriesStyle(std::size_t k);
