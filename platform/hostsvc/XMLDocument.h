// XML documents as the host's helper library offers them: a document owns its tree, an element
// is a light handle into it (copying a handle does not copy the element, so a const handle
// still edits its element). Named with the hostsvc namespace so that algcore's own XMLElement
// (the result writer's element) stays distinct.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace hostsvc {

class XMLElementIterator;

class XMLElement {
public:
    XMLElement() = default;
    explicit XMLElement(pugi::xml_node node) : node_(node) {}

    // False for the handle of a missing element (every look-up may give one).
    bool isValid() const { return node_.type() == pugi::node_element; }
    std::string getName() const { return node_.name(); }

    // Appends a new child element and returns it.
    XMLElement addElement(const std::string& name) const;
    // Appends a deep copy of `source` (from any document) as the last child and returns it.
    XMLElement copyElement(const XMLElement& source) const;
    // Moves `child` (an element of the same document, not an ancestor) to the end of this
    // element's children, without copying it.
    XMLElement appendMove(const XMLElement& child) const;
    XMLElement prependMove(const XMLElement& child) const;
    // Parses `text` (an XML fragment) into this element's document as its last children; false
    // when the text is not well-formed.
    bool appendFragment(const std::string& text) const;
    // Removes every child node (elements and character data) for which `drop` holds.
    template <typename Predicate>
    void removeChildrenIf(Predicate drop) const {
        for (auto child = node_.first_child(); child;) {
            auto next = child.next_sibling();
            if (drop(XMLElement(child), child.type() == pugi::node_element)) node_.remove_child(child);
            child = next;
        }
    }
    void setName(const std::string& name) const;
    void removeAttributes() const;
    void addText(const std::string& text) const;
    // Replaces the element's character data with `text` (its child elements stay).
    void setText(const std::string& text) const;

    void addAttribute(const std::string& name, const std::string& value) const;
    void addAttribute(const std::string& name, const char* value) const;
    void addAttribute(const std::string& name, int64_t value) const;
    bool hasAttribute(const std::string& name) const;
    // The attribute's value; empty when absent.
    std::string getAttribute(const std::string& name) const;
    bool removeAttribute(const std::string& name) const;

    // The direct child elements of that name (every child element for an empty name).
    XMLElementIterator getElementsDirect(const std::string& name) const;
    // The first direct child named `name` whose attribute `attribute` equals `value`.
    XMLElement getElementByAttribute(const std::string& name, const std::string& attribute,
                                     const std::string& value) const;
    // The first direct child of that name.
    XMLElement getElement(const std::string& name) const;
    // The element's character data (text and CDATA children), concatenated.
    std::string getText() const;

    pugi::xml_node node() const { return node_; }

private:
    mutable pugi::xml_node node_;  // a handle: editing through it leaves the handle itself as it is
};

class XMLElementIterator {
public:
    XMLElementIterator(pugi::xml_node first, std::string name);
    bool hasMore() const { return current_.type() == pugi::node_element; }
    // The current element; moves on to the next one of the same name.
    XMLElement next();

private:
    void skipToMatch();

    pugi::xml_node current_;
    std::string name_;
};

class XMLDocument {
public:
    // A document holding only the named root element.
    static std::unique_ptr<XMLDocument> createNew(const std::string& rootName);
    // Parses the text; the result is never null, but invalid when the text is not well-formed
    // XML with a root element.
    static std::unique_ptr<XMLDocument> parse(const std::string& text);

    bool isValid() const;
    XMLElement getRootElement() const;
    // The whole document with an XML declaration, indented.
    std::string doc2string() const;
    // The same, written once into room for `expectedSize` characters instead of being measured
    // by a first writing (a longer text still comes out whole, after the string has grown).
    std::string doc2string(std::size_t expectedSize) const;
    std::unique_ptr<XMLDocument> clone() const;

private:
    pugi::xml_document doc_;
};

}  // namespace hostsvc
