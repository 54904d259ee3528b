/*
 * Builds result trees of tagged elements and text nodes, and writes them as XML. Attributes keep
 * their insertion order in a vector, and children are owned through unique_ptr, so pointers
 * returned by AddChild stay valid as siblings are added. WriteNode recurses over the tree carrying
 * an AsideUse. Under a table that LongTextAside::HoldsLongRows accepts, a Row holding one text may
 * be handed to the aside instead of being written inline.
 */
#include "XMLElement.h"

#include "LongTextAside.h"
#include "NumberText.h"

// Duplicate names are not checked: a second attribute of the same name is appended, and
// GetAttribute and RemoveAttribute only see the first.
XMLElement& XMLElement::AddAttribute(std::string name, std::string value) {
    attributes_.emplace_back(std::move(name), std::move(value));
    return *this;
}

XMLElement& XMLElement::AddAttribute(std::string name, double value) {
    return AddAttribute(std::move(name), ReplaceSep(value, "%.15g"));
}

bool XMLElement::RemoveAttribute(const std::string& name) {
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if (it->first == name) {
            attributes_.erase(it);
            return true;
        }
    }
    return false;
}

const std::string* XMLElement::GetAttribute(const std::string& name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) return &value;
    }
    return nullptr;
}

XMLElement* XMLElement::AddChild(std::unique_ptr<XMLElement> child) {
    children_.push_back(std::move(child));
    // The returned pointer stays valid when the vector grows, since only the owning pointers move.
    return children_.back().get();
}

void XMLElement::AddText(std::string text) { AddChild(XMLString::Create(std::move(text))); }

XMLElement* XMLElement::FindChild(const std::string& tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

// Only direct text children count; text inside child elements is left out.
std::string XMLElement::GetText() const {
    std::string text;
    for (const auto& child : children_) {
        if (child->IsText()) text += child->text_;
    }
    return text;
}

std::unique_ptr<XMLElement> XMLString::Create(std::string text) {
    return XMLElement::CreateText(std::move(text));
}

namespace {

bool HasOnlyText(const XMLElement& element) {
    for (const auto& child : element.GetChildren()) {
        if (!child->IsText()) return false;
    }
    return true;
}

std::string Indent(bool formatted, int depth) {
    return formatted ? std::string(static_cast<std::size_t>(depth) * 2, ' ') : std::string();
}

}  // namespace

void WriteStartTag(std::ostream& out, const XMLElement& element, bool formatted, int depth) {
    out << Indent(formatted, depth) << '<' << element.GetTag();
    for (const auto& [name, value] : element.GetAttributes()) {
        out << ' ' << name << "=\"";
        // Values are escaped, while names are written as given.
        WriteEscapedXml(out, value);
        out << '"';
    }
}

namespace {

// Where a writer may set long rows aside, and whether the elements written outlast its use.
struct AsideUse {
    LongTextAside* aside;
    bool lasts;
};

// A row of a long-row table whose only content is one text, set aside when the aside takes it.
bool SetAside(std::ostream& out, const XMLElement& row, const AsideUse& use) {
    // When Take refuses the text, returning false makes the caller write the text inline.
    const auto& children = row.GetChildren();
    return row.GetTag() == "Row" && children.size() == 1 && children.front()->IsText() &&
           use.aside->Take(out, children.front()->GetTextValue(), use.lasts);
}

void WriteNode(std::ostream& out, const XMLElement& element, bool formatted, int depth, const AsideUse& use, bool inLongRowTable) {
    if (element.IsText()) {
        WriteEscapedXml(out, element.GetTextValue());
        return;
    }
    const std::string indent = Indent(formatted, depth);
    WriteStartTag(out, element, formatted, depth);
    // There are three layouts. No children gives an empty-element tag. Only text children are
    // written inline at depth 0, so no indentation enters the text. Mixed content puts each child
    // on its own line at depth+1, with the closing tag at this element's indent.
    if (element.GetChildren().empty()) {
        out << "/>";
    } else if (HasOnlyText(element)) {
        out << '>';
        if (!inLongRowTable || !SetAside(out, element, use)) {
            for (const auto& child : element.GetChildren()) WriteNode(out, *child, formatted, 0, use, false);
        }
        out << "</" << element.GetTag() << '>';
    } else {
        out << '>';
        if (formatted) out << '\n';
        // Only the direct children of a long-row table may be set aside. The flag is recomputed at
        // every element, and without an aside it is always false.
        const bool longRows = use.aside != nullptr && LongTextAside::HoldsLongRows(element);
        for (const auto& child : element.GetChildren()) {
            WriteNode(out, *child, formatted, depth + 1, use, longRows);
            if (formatted) out << '\n';
        }
        out << indent << "</" << element.GetTag() << '>';
    }
}

}  // namespace

void WriteElement(std::ostream& out, const XMLElement& element, bool formatted, int depth) {
    WriteNode(out, element, formatted, depth, {nullptr, false}, false);
}

void WriteElement(std::ostream& out, const XMLElement& element, bool formatted, int depth, LongTextAside* aside, bool lasts) {
    WriteNode(out, element, formatted, depth, {aside, lasts}, false);
}

void WriteDeclaration(std::ostream& out, const char* docType) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // A null or empty docType writes no DOCTYPE line.
    if (docType != nullptr && *docType != '\0') out << "<!DOCTYPE " << docType << ">\n";
}

void WriteTree(std::ostream& out, const char* docType, const XMLElement& root, bool formatted) {
    WriteDeclaration(out, docType);
    WriteElement(out, root, formatted, 0);
    out << '\n';
}
