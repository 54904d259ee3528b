/*
 * Streams an XML document element by element, keeping a stack of open elements that records
 * whether each has had a child yet. The constructor writes the declaration at once. Open, Write
 * and Close then nest as in WriteTree, using the stack size as the indentation depth, and Finish
 * closes whatever is still open.
 */
#include "XMLStreamWriter.h"

XMLStreamWriter::XMLStreamWriter(std::ostream& out, const char* docType, bool formatted)
    : out_(out), formatted_(formatted), aside_(LongTextAside::Of(out)) {
    WriteDeclaration(out_, docType);
}

// The parent's start tag is ended only when its first child comes: an element without
// children is written as an empty-element tag, as WriteTree does.
void XMLStreamWriter::BeforeChild() {
    if (open_.empty() || open_.back().hasChildren) return;
    out_ << '>';
    if (formatted_) out_ << '\n';
    open_.back().hasChildren = true;
}

void XMLStreamWriter::Open(const XMLElement& start) {
    BeforeChild();
    WriteStartTag(out_, start, formatted_, static_cast<int>(open_.size()));
    open_.push_back({start.GetTag(), false});
}

void XMLStreamWriter::Write(const XMLElement& element) { WriteChild(element, false); }

void XMLStreamWriter::WriteLasting(const XMLElement& element) { WriteChild(element, true); }

void XMLStreamWriter::WriteChild(const XMLElement& element, bool lasts) {
    BeforeChild();
    WriteElement(out_, element, formatted_, static_cast<int>(open_.size()), aside_, lasts);
    if (formatted_) out_ << '\n';
}

// A childless element ends as "/>"; otherwise its closing tag is indented one level less than its
// children, and no line break follows the root.
void XMLStreamWriter::Close() {
    if (open_.empty()) return;
    const OpenElement closing = open_.back();
    open_.pop_back();
    if (!closing.hasChildren) {
        out_ << "/>";
    } else {
        if (formatted_) out_ << std::string(open_.size() * 2, ' ');
        out_ << "</" << closing.tag << '>';
    }
    if (formatted_ && !open_.empty()) out_ << '\n';
}

void XMLStreamWriter::Finish() {
    while (!open_.empty()) Close();
    out_ << '\n';
}
