/*
 * Turns a Figure into SVG text. RenderSvg writes the root element, with the figure's size as the
 * viewBox and its title, then each shape in the order it was added. Later shapes therefore paint
 * over earlier ones, such as bars over grid lines. The shape helpers fill Shape's fields in one
 * order (kind, points, radius, text, style, anchor, vertical), and a rectangle's tooltip goes into
 * text.
 */
#include "host/present/chart/Figure.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "algcore/XmlEscape.h"

namespace {

std::string Px(double value) {
    char buffer[32];
    // Coordinates are written with one decimal, so 12.345 becomes "12.3".
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string Tooltip(const Shape& shape) {
    // An SVG title child shows as hover text; an empty text adds no title.
    return shape.text.empty() ? "" : "<title>" + XmlEscaped(shape.text) + "</title>";
}

void RenderShape(std::ostream& out, const Shape& shape) {
    const auto& p = shape.points;
    const std::string css = " class=\"" + XmlEscaped(shape.style) + "\"";
    switch (shape.kind) {
        case Shape::Rect: {
            // SVG wants a top-left corner and a non-negative size, so the corners may be given in
            // any order. A bar from y 300 to y 120 gives y 120 and height 180.
            const double x = std::min(p[0].x, p[1].x), y = std::min(p[0].y, p[1].y);
            out << "<rect" << css << " x=\"" << Px(x) << "\" y=\"" << Px(y) << "\" width=\"" << Px(std::abs(p[1].x - p[0].x))
                << "\" height=\"" << Px(std::abs(p[1].y - p[0].y)) << "\">" << Tooltip(shape) << "</rect>\n";
            break;
        }
        case Shape::Line:
            out << "<line" << css << " x1=\"" << Px(p[0].x) << "\" y1=\"" << Px(p[0].y) << "\" x2=\"" << Px(p[1].x)
                << "\" y2=\"" << Px(p[1].y) << "\">" << Tooltip(shape) << "</line>\n";
            break;
        case Shape::Polyline: {
            out << "<polyline" << css << " points=\"";
            for (std::size_t k = 0; k < p.size(); ++k) out << (k ? " " : "") << Px(p[k].x) << ',' << Px(p[k].y);
            out << "\">" << Tooltip(shape) << "</polyline>\n";
            break;
        }
        case Shape::Circle:
            out << "<circle" << css << " cx=\"" << Px(p[0].x) << "\" cy=\"" << Px(p[0].y) << "\" r=\"" << Px(shape.radius)
                << "\"/>\n";
            break;
        case Shape::Text:
            out << "<text" << css << " x=\"" << Px(p[0].x) << "\" y=\"" << Px(p[0].y) << "\" text-anchor=\""
                << (shape.anchor.empty() ? "middle" : shape.anchor) << "\"";
            // Rotates the text by -90 degrees about its own point, so a vertical title reads from
            // bottom to top.
            if (shape.vertical) out << " transform=\"rotate(-90 " << Px(p[0].x) << ' ' << Px(p[0].y) << ")\"";
            out << ">" << XmlEscaped(shape.text) << "</text>\n";
            break;
    }
}

}  // namespace

std::size_t Figure::Count(const std::string& style) const {
    return static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [&style](const Shape& shape) {
        // Padding both strings with spaces matches whole class words: "bar s1" counts for "bar"
        // and for "s1" but not for "s".
        return (" " + shape.style + " ").find(" " + style + " ") != std::string::npos;
    }));
}

Shape RectShape(double x0, double y0, double x1, double y1, std::string style, std::string tooltip) {
    return Shape{Shape::Rect, {{x0, y0}, {x1, y1}}, 0, std::move(tooltip), std::move(style), "", false};
}

Shape LineShape(double x0, double y0, double x1, double y1, std::string style) {
    return Shape{Shape::Line, {{x0, y0}, {x1, y1}}, 0, "", std::move(style), "", false};
}

Shape TextShape(double x, double y, std::string text, std::string style, std::string anchor) {
    return Shape{Shape::Text, {{x, y}}, 0, std::move(text), std::move(style), std::move(anchor), false};
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    AppendEscapedXml(out, text);
    return out;
}

std::string RenderSvg(const Figure& figure) {
    std::ostringstream out;
    // The title is written twice, as aria-label for screen readers and as a title element.
    out << "<svg class=\"chart\" role=\"img\" viewBox=\"0 0 " << Px(figure.width) << ' '
        << Px(figure.height) << "\" aria-label=\"" << XmlEscaped(figure.title) << "\">\n<title>" << XmlEscaped(figure.title)
        << "</title>\n";
    for (const auto& shape : figure.shapes) RenderShape(out, shape);
    out << "</svg>\n";
    return out.str();
}
