/*
 * Parses XML with pugixml in three steps: the raw text is checked for what XML 1.0 cannot hold,
 * then parsed, then checked again node by node once references are expanded. Faults become
 * InputError at a line found from a byte offset.
 */
#include "host/input/XmlText.h"

#include <sstream>

#include "host/input/Utf8.h"

namespace {

[[noreturn]] void FailAt(std::string_view text, std::size_t offset, const std::string& source, const std::string& problem) {
    // The offset counts bytes; PointOf turns it into a line and a column in characters.
    const TextPoint point = PointOf(text, offset);
    throw InputError(SourcePosition{source, point.line, point.column}, problem);
}

// A character reference (&#1;) can still bring in what the text itself may not hold.
class ReferencedCharacters : public pugi::xml_tree_walker {
public:
    ReferencedCharacters(std::string_view text, const std::string& source) : text_(text), source_(source) {}
    bool for_each(pugi::xml_node& node) override {
        Check(node, node.value());
        // Returning true keeps the walk going over every node.
        for (const pugi::xml_attribute& attribute : node.attributes()) Check(node, attribute.value());
        return true;
    }

private:
    void Check(const pugi::xml_node& node, std::string_view value) const {
        const TextFault fault = FindTextFault(value);
        if (fault.offset == std::string_view::npos) return;
        // Only the node's offset is known, not the value's, so the fault is reported at the line
        // of the node that holds it.
        const SourcePosition where = PositionOf(node, text_, source_);
        throw InputError(where, fault.problem + " (written as a character reference)");
    }
    std::string_view text_;
    const std::string& source_;
};

}  // namespace

void ParseXml(pugi::xml_document& doc, std::string_view text, const std::string& source) {
    if (const TextFault fault = FindTextFault(text); fault.offset != std::string_view::npos) FailAt(text, fault.offset, source, fault.problem);
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) FailAt(text, static_cast<std::size_t>(result.offset), source, std::string("malformed XML: ") + result.description());
    // Without "&#" no reference can have brought in a character the first check missed, so the
    // walk is skipped.
    if (text.find("&#") == std::string_view::npos) return;
    ReferencedCharacters check(text, source);
    doc.traverse(check);
}

SourcePosition PositionOf(const pugi::xml_node& node, std::string_view text, const std::string& source) {
    // A negative offset means pugixml has none for the node; the position then names only the
    // source.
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
