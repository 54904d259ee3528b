#pragma once
// A chart as a list of shapes in pixel coordinates, and its rendering as inline SVG. Charts are
// built as figures first so their geometry can be checked without parsing SVG.

#include <string>
#include <vector>

struct Point {
    double x = 0, y = 0;
};

struct Shape {
    enum Kind { Rect, Line, Polyline, Circle, Text } kind = Line;
    std::vector<Point> points;  // Rect: top-left and bottom-right; Line: two; Polyline: all; Circle and Text: one
    double radius = 0;
    std::string text;     // a Text's words; for the other shapes a tooltip
    std::string style;    // CSS classes ("bar s0", "axis", "tick-label")
    std::string anchor;   // a Text's alignment: "start", "middle" or "end"
    bool vertical = false;  // a Text read from bottom to top (a y-axis title)
};

struct Figure {
    double width = 640, height = 320;
    std::string title;       // in words; also the SVG's accessible name
    std::vector<Shape> shapes;
    std::vector<std::string> notes;  // what the chart leaves out or aggregates, shown under it

    void Add(Shape shape) { shapes.push_back(std::move(shape)); }
    std::size_t Count(const std::string& style) const;  // shapes whose classes include `style`
};

Shape RectShape(double x0, double y0, double x1, double y1, std::string style, std::string tooltip = "");
Shape LineShape(double x0, double y0, double x1, double y1, std::string style);
Shape TextShape(double x, double y, std::string text, std::string style, std::string anchor = "middle");

// Text for XML: &, <, > and quotes escaped.
std::string XmlEscaped(const std::string& text);

// The figure as an <svg> element with a <title>, sized by its viewBox so it scales to the page.
std::string RenderSvg(const Figure& figure);
