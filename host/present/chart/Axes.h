#pragma once
// The parts every chart shares: its title, the plot area, axes with ticks and titles, a legend.

#include <string>
#include <vector>

#include "host/present/chart/Figure.h"
#include "host/present/chart/Scale.h"

struct PlotArea {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The plot area inside `figure` with room for the title, the tick labels and the axis titles;
// `leftRoom` is the width kept for the y axis's labels.
PlotArea StandardArea(const Figure& figure, double leftRoom = 64);

void DrawTitle(Figure& figure, const std::string& title);

// A value axis with its ticks (from `ticks`, also the scale's domain), grid lines across the plot
// and the axis title.
void DrawValueAxisY(Figure& figure, const PlotArea& area, const LinearScale& scale, const std::vector<double>& ticks,
                    const std::string& title);
void DrawValueAxisX(Figure& figure, const PlotArea& area, const LinearScale& scale, const std::vector<double>& ticks,
                    const std::string& title);

// Category names under the bands (shortened to fit, the full name as a tooltip) and the axis title.
void DrawBandAxisX(Figure& figure, const PlotArea& area, const BandScale& bands, const std::vector<std::string>& names,
                   const std::string& title);
// Category names left of horizontal bands.
void DrawBandAxisY(Figure& figure, const PlotArea& area, const BandScale& bands, const std::vector<std::string>& names);

// Swatches and names in a row above the plot area, right-aligned.
void DrawLegend(Figure& figure, const PlotArea& area, const std::vector<std::string>& names,
                const std::vector<std::string>& styles);

// `label` cut to fit `width` pixels of tick-label text: its start and its end with "…" between.
std::string FitLabel(const std::string& label, double width);

// The linear scale over `ticks` (first to last) onto [r0, r1].
LinearScale ScaleOver(const std::vector<double>& ticks, double r0, double r1);
