/*
 * Wraps pugixml so that an XMLDocument owns the tree while XMLElement values are node handles
 * whose const methods still edit the node they point at. Look-ups that find nothing return a
 * handle whose isValid is false. XMLElementIterator walks the siblings that follow a first child,
 * skipping nodes that are not elements and, when a name is given, elements of other names.
 * Documents come from createNew or parse, and parse empties the tree unless the text parses and
 * has exactly one top-level element. doc2string serialises in two passes: the first only counts
 * the bytes, the second writes into a string reserved to that size.
 */
#include "XMLDocument.h"

#include <sstream>

namespace hostsvc {

XMLElement XMLElement::addElement(const std::string& name) const {
    // append_child on a null node gives a null node, so calling this on a handle from a failed
    // look-up yields an invalid element.
    return XMLElement(node_.append_child(name.c_str()));
}

XMLElement XMLElement::copyElement(const XMLElement& source) const {
    // append_copy copies the whole subtree of `source`, so the source may belong to another
    // document and stays unchanged.
    return XMLElement(node_.append_copy(source.node_));
}

XMLElement XMLElement::appendMove(const XMLElement& child) const {
    // The node is relinked rather than copied, so the returned handle and `child` refer to the
    // same node.
    return XMLElement(node_.append_move(child.node_));
}

XMLElement XMLElement::prependMove(const XMLElement& child) const {
    return XMLElement(node_.prepend_move(child.node_));
}

bool XMLElement::appendFragment(const std::string& text) const {
    // The fragment's top-level nodes become the last children of this element. The parse result
    // converts to true only on success, and the encoding is fixed to UTF-8 rather than detected.
    return static_cast<bool>(node_.append_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
}

void XMLElement::setName(const std::string& name) const { node_.set_name(name.c_str()); }

void XMLElement::removeAttributes() const { node_.remove_attributes(); }

void XMLElement::addText(const std::string& text) const {
    // A new text node is added after any existing one, so addText("a") then addText("b") makes
    // getText() return "ab".
    node_.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void XMLElement::setText(const std::string& text) const {
    // The next sibling is read before remove_child, because the removed node's handle no longer
    // leads to its siblings.
    for (auto child = node_.first_child(); child;) {
        auto next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) node_.remove_child(child);
        child = next;
    }
    // The new text goes after the remaining child elements, so text that stood before an element
    // ends up at the end.
    addText(text);
}

void XMLElement::addAttribute(const std::string& name, const std::string& value) const {
    node_.append_attribute(name.c_str()).set_value(value.c_str());
}

void XMLElement::addAttribute(const std::string& name, const char* value) const {
    // A null pointer is stored as an empty value instead of being passed to pugixml.
    node_.append_attribute(name.c_str()).set_value(value != nullptr ? value : "");
}

void XMLElement::addAttribute(const std::string& name, int64_t value) const {
    // The cast selects pugixml's long long overload whatever type int64_t is on the platform.
    node_.append_attribute(name.c_str()).set_value(static_cast<long long>(value));
}

bool XMLElement::hasAttribute(const std::string& name) const {
    // An attribute that is present with an empty value still counts, whereas getAttribute returns
    // "" both for that and for a missing attribute.
    return !node_.attribute(name.c_str()).empty();
}

std::string XMLElement::getAttribute(const std::string& name) const {
    // A missing attribute yields pugixml's empty value, so the result is "".
    return node_.attribute(name.c_str()).value();
}

bool XMLElement::removeAttribute(const std::string& name) const {
    return node_.remove_attribute(name.c_str());
}

XMLElementIterator XMLElement::getElementsDirect(const std::string& name) const {
    // The constructor moves past leading non-matching nodes, so hasMore is already correct before
    // the first next().
    return XMLElementIterator(node_.first_child(), name);
}

XMLElement XMLElement::getElementByAttribute(const std::string& name, const std::string& attribute,
                                             const std::string& value) const {
    for (auto child : node_.children(name.c_str())) {
        // A missing attribute reads as "", so searching for an empty `value` also matches children
        // that lack the attribute.
        if (child.attribute(attribute.c_str()).value() == value) return XMLElement(child);
    }
    // A default handle is a null node, and its isValid is false.
    return XMLElement();
}

XMLElement XMLElement::getElement(const std::string& name) const {
    return XMLElement(node_.child(name.c_str()));
}

std::string XMLElement::getText() const {
    std::string text;
    for (auto child : node_.children()) {
        // Only direct text and CDATA children count; text inside child elements is not included.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

XMLElementIterator::XMLElementIterator(pugi::xml_node first, std::string name)
    : current_(first), name_(std::move(name)) {
    skipToMatch();
}

XMLElement XMLElementIterator::next() {
    // The element is taken before advancing. Called when hasMore is false, it returns an invalid
    // element, since a null node's next sibling is null.
    XMLElement element(current_);
    current_ = current_.next_sibling();
    skipToMatch();
    return element;
}

void XMLElementIterator::skipToMatch() {
    // The loop stops at the end of the siblings or at an element whose name matches (any element
    // when name_ is empty).
    while (current_ && (current_.type() != pugi::node_element ||
                        (!name_.empty() && name_ != current_.name()))) {
        current_ = current_.next_sibling();
    }
}

std::unique_ptr<XMLDocument> XMLDocument::createNew(const std::string& rootName) {
    auto doc = std::make_unique<XMLDocument>();
    // Appending to the document node creates its root element.
    doc->doc_.append_child(rootName.c_str());
    return doc;
}

std::unique_ptr<XMLDocument> XMLDocument::parse(const std::string& text) {
    auto doc = std::make_unique<XMLDocument>();
    // A text that is only blanks stays as written (a string setting of spaces); blanks between
    // elements are dropped.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // On a parse error the tree is emptied rather than returned partly built, so isValid reports
    // false.
    if (!doc->doc_.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) doc->doc_.reset();
    // The parser accepts several top-level elements; a document has exactly one.
    int roots = 0;
    // Only element nodes count, so a declaration or comments beside the root do not matter;
    // "<a/><b/>" counts 2 and is rejected.
    for (auto child : doc->doc_.children()) roots += child.type() == pugi::node_element ? 1 : 0;
    if (roots != 1) doc->doc_.reset();
    return doc;
}

// document_element is a null node for an empty tree, so its type is not node_element.
bool XMLDocument::isValid() const { return doc_.document_element().type() == pugi::node_element; }

XMLElement XMLDocument::getRootElement() const { return XMLElement(doc_.document_element()); }

namespace {

// Appends straight to a string, or only counts: a large document is held once, in a string of
// its exact size, not in a growing stream and again in a copy of its contents.
class StringWriter : public pugi::xml_writer {
public:
    // A null `out` makes the writer only count.
    explicit StringWriter(std::string* out) : out_(out) {}
    void write(const void* data, size_t size) override {
        if (out_ != nullptr) out_->append(static_cast<const char*>(data), size);
        // The length grows in both modes, so Length is the total number of bytes the save
        // produced.
        length_ += size;
    }
    std::size_t Length() const { return length_; }

private:
    std::string* out_;
    std::size_t length_ = 0;
};

}  // namespace

std::string XMLDocument::doc2string() const {
    StringWriter counter(nullptr);
    // The counting pass uses the same indent, flags and encoding as the writing pass, so its
    // length is exactly the size of the final text.
    doc_.save(counter, "  ", pugi::format_default, pugi::encoding_utf8);
    return doc2string(counter.Length());
}

std::string XMLDocument::doc2string(std::size_t expectedSize) const {
    std::string text;
    // With the size known, the string is allocated once; a smaller `expectedSize` only means
    // append grows it.
    text.reserve(expectedSize);
    StringWriter writer(&text);
    doc_.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return text;
}

std::unique_ptr<XMLDocument> XMLDocument::clone() const {
    auto copy = std::make_unique<XMLDocument>();
    // reset(doc_) copies the whole tree into the new document, so handles into this document do
    // not refer to the copy.
    copy->doc_.reset(doc_);
    return copy;
}

}  // namespace hostsvc
