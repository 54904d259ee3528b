/*
 * Lays out the frame that every chart shares. StandardArea reserves margins for the title and the
 * axis text. The Draw functions add grid lines, ticks, labels, titles and legend entries to the
 * Figure as shapes. FitLabel shortens a label to the width it is given. Text width is estimated
 * rather than measured, as the number of UTF-8 characters times kCharWidth, so the layout depends
 * only on the strings.
 */
#include "host/present/chart/Axes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCharWidth = 6.2;  // average width of a tick-label character at 11px

// Counts characters by counting every byte that is not a UTF-8 continuation byte (10xxxxxx); "é"
// is two bytes but counts once.
std::size_t Utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The spacing of the ticks, passed on to TickLabel; with fewer than two ticks it is 1.
double Step(const std::vector<double>& ticks) { return ticks.size() > 1 ? ticks[1] - ticks[0] : 1; }

}  // namespace

PlotArea StandardArea(const Figure& figure, double leftRoom) {
    // The 40 px at the top hold the title, drawn at y 20. The 52 px below the plot hold the tick
    // labels, 18 px below the bottom, and the axis title, 40 px below it.
    return {leftRoom, 40, figure.width - 16, figure.height - 52};
}

void DrawTitle(Figure& figure, const std::string& title) {
    figure.title = title;
    figure.Add(TextShape(figure.width / 2, 20, FitLabel(title, figure.width - 20), "chart-title"));
}

LinearScale ScaleOver(const std::vector<double>& ticks, double r0, double r1) {
    // ticks must not be empty, since its front and back give the domain.
    return {ticks.front(), ticks.back(), r0, r1};
}

void DrawValueAxisY(Figure& figure, const PlotArea& area, const LinearScale& scale, const std::vector<double>& ticks,
                    const std::string& title) {
    for (double tick : ticks) {
        const double y = scale(tick);
        figure.Add(LineShape(area.left, y, area.right, y, "grid"));
        // The label ends 6 px left of the axis and sits 4 px lower, which roughly centres it on
        // its grid line.
        figure.Add(TextShape(area.left - 6, y + 4, TickLabel(tick, Step(ticks)), "tick-label", "end"));
    }
    figure.Add(LineShape(area.left, area.top, area.left, area.bottom, "axis"));
    Shape text = TextShape(14, (area.top + area.bottom) / 2, FitLabel(title, area.bottom - area.top), "axis-title");
    text.vertical = true;
    figure.Add(text);
}

void DrawValueAxisX(Figure& figure, const PlotArea& area, const LinearScale& scale, const std::vector<double>& ticks,
                    const std::string& title) {
    for (double tick : ticks) {
        const double x = scale(tick);
        figure.Add(LineShape(x, area.bottom, x, area.bottom + 5, "tick"));
        figure.Add(TextShape(x, area.bottom + 18, TickLabel(tick, Step(ticks)), "tick-label"));
    }
    figure.Add(LineShape(area.left, area.bottom, area.right, area.bottom, "axis"));
    figure.Add(TextShape((area.left + area.right) / 2, area.bottom + 40, FitLabel(title, area.right - area.left), "axis-title"));
}

void DrawBandAxisX(Figure& figure, const PlotArea& area, const BandScale& bands, const std::vector<std::string>& names,
                   const std::string& title) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        Shape label = TextShape(bands.Centre(k), area.bottom + 18, FitLabel(names[k], bands.Step() - 4), "tick-label");
        figure.Add(label);
    }
    figure.Add(LineShape(area.left, area.bottom, area.right, area.bottom, "axis"));
    figure.Add(TextShape((area.left + area.right) / 2, area.bottom + 40, FitLabel(title, area.right - area.left), "axis-title"));
}

void DrawBandAxisY(Figure& figure, const PlotArea& area, const BandScale& bands, const std::vector<std::string>& names) {
    for (std::size_t k = 0; k < names.size(); ++k)
        figure.Add(TextShape(area.left - 6, bands.Centre(k) + 4, FitLabel(names[k], area.left - 10), "tick-label", "end"));
    figure.Add(LineShape(area.left, area.top, area.left, area.bottom, "axis"));
}

void DrawLegend(Figure& figure, const PlotArea& area, const std::vector<std::string>& names,
                const std::vector<std::string>& styles) {
    double x = area.right;
    // Walks the names from last to first while moving x leftwards, so the row ends at area.right
    // and still reads in the given order. For a three-character name, x drops by 3×6.2+4 = 22.6
    // for the text, then 16 for the 12 px swatch, then 14 before the next entry. styles needs an
    // entry for each name.
    for (std::size_t k = names.size(); k-- > 0;) {
        const std::string name = FitLabel(names[k], 160);
        x -= static_cast<double>(Utf8Length(name)) * kCharWidth + 4;
        figure.Add(TextShape(x, area.top - 8, name, "legend", "start"));
        x -= 16;
        figure.Add(RectShape(x, area.top - 18, x + 12, area.top - 6, "swatch " + styles[k], names[k]));
        x -= 14;
    }
}

std::string FitLabel(const std::string& label, double width) {
    // Example: width 62 gives fits 10. A 20-character label then keeps 9 characters: head is 5,
    // tail is 4 (characters 17 to 20), with the ellipsis between them. A width under 6.2 still
    // allows one character, which is then only the ellipsis.
    const auto fits = static_cast<std::size_t>(std::max(1.0, std::floor(width / kCharWidth)));
    const std::size_t length = Utf8Length(label);
    if (length <= fits) return label;
    // names that differ only at the end ("... number 12 of the survey") stay told apart
    const std::size_t kept = fits - 1, head = (kept + 1) / 2, tail = kept - head;
    std::string start, end;
    std::size_t character = 0;
    for (char c : label) {
        // Continuation bytes do not advance the count, so each byte goes with the character it
        // belongs to and no multi-byte character is split.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++character;
        if (character <= head) start += c;
        else if (character > length - tail) end += c;
    }
    return start + "\u2026" + end;
}
