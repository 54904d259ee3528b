#include "host/input/XmlText.h"

#include <sstream>

#include "host/input/Utf8.h"

void ParseXml(pugi::xml_document& doc, std::string_view text, const std::string& source) {
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result) return;
    const TextPoint point = PointOf(text, static_cast<std::size_t>(result.offset));
    throw InputError(SourcePosition{source, point.line, point.column}, std::string("malformed XML: ") + result.description());
}

SourcePosition PositionOf(const pugi::xml_node& node, std::string_view text, const std::string& source) {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return SourcePosition{source, 0, 0};
    // The line is what a reader needs; the column of a tag name says little more.
    return SourcePosition{source, PointOf(text, static_cast<std::size_t>(offset)).line, 0};
}

std::string XmlToString(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}
