#pragma once
// Mapping data values to positions on a chart, and the round numbers its axes are marked at.

#include <string>
#include <vector>

// A linear map from the data interval [d0, d1] to the drawing interval [r0, r1] (r0 > r1 for a
// vertical axis, whose pixels grow downwards).
struct LinearScale {
    double d0 = 0, d1 = 1, r0 = 0, r1 = 1;
    double operator()(double value) const;
};

// Round tick values (steps of 1, 2 or 5 times a power of ten) covering [low, high] with about
// `target` intervals; the first tick is at or below `low`, the last at or above `high`. An empty
// or single-point range is widened so it still gets ticks.
std::vector<double> NiceTicks(double low, double high, int target = 5);

// A tick value with as many decimals as the step between ticks needs ("0.25", "40", "1e+06").
std::string TickLabel(double value, double step);

// A data value in a tooltip or label: up to six significant digits.
std::string ValueLabel(double value);

// Categories side by side: band k spans [Start(k), Start(k) + width), with a gap between bands.
struct BandScale {
    std::size_t count = 1;
    double r0 = 0, r1 = 1;
    double padding = 0.2;  // share of each band left empty
    double Step() const;
    double Start(std::size_t k) const;
    double Width() const;
    double Centre(std::size_t k) const { return Start(k) + Width() / 2; }
};
