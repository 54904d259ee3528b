// Result elements: ordered attributes and children, written once with WriteTree.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "XmlEscape.h"

class LongTextAside;

class XMLElement {
public:
    explicit XMLElement(std::string tag) : tag_(std::move(tag)) {}
    static std::unique_ptr<XMLElement> Create(std::string tag) {
        return std::make_unique<XMLElement>(std::move(tag));
    }

    // A text node (an element without a tag).
    static std::unique_ptr<XMLElement> CreateText(std::string text) {
        auto node = std::make_unique<XMLElement>(std::string());
        node->text_ = std::move(text);
        return node;
    }

    const std::string& GetTag() const { return tag_; }
    bool IsText() const { return tag_.empty(); }

    XMLElement& AddAttribute(std::string name, std::string value);
    XMLElement& AddAttribute(std::string name, const char* value) {
        return AddAttribute(std::move(name), std::string(value));
    }
    // Doubles are written with "%.15g", whole numbers of integer type in decimal.
    XMLElement& AddAttribute(std::string name, double value);
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    XMLElement& AddAttribute(std::string name, T value) {
        return AddAttribute(std::move(name), std::to_string(value));
    }
    bool RemoveAttribute(const std::string& name);
    // The attribute's value, null when absent.
    const std::string* GetAttribute(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& GetAttributes() const { return attributes_; }

    // Appends a child and returns it (the element owns it).
    XMLElement* AddChild(std::unique_ptr<XMLElement> child);
    XMLElement* AddChild(std::string tag) { return AddChild(Create(std::move(tag))); }
    // Appends a text node.
    void AddText(std::string text);
    const std::vector<std::unique_ptr<XMLElement>>& GetChildren() const { return children_; }
    std::vector<std::unique_ptr<XMLElement>>& GetChildren() { return children_; }
    // The first child element with this tag, null when none.
    XMLElement* FindChild(const std::string& tag) const;
    // The text of the element's text nodes, concatenated.
    std::string GetText() const;
    // The text of a text node.
    const std::string& GetTextValue() const { return text_; }

private:
    std::string tag_;
    std::string text_;  // text nodes only
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<std::unique_ptr<XMLElement>> children_;
};

class XMLString {
public:
    static std::unique_ptr<XMLElement> Create(std::string text);
};

// Writes an XML declaration (and a document type when given) and the tree; `formatted` indents.
void WriteTree(std::ostream& out, const char* docType, const XMLElement& root, bool formatted);
// The declaration line of WriteTree.
void WriteDeclaration(std::ostream& out, const char* docType);
// One element and its subtree as WriteTree writes it at that depth (no line break after it).
void WriteElement(std::ostream& out, const XMLElement& element, bool formatted, int depth);
// The same, with the long rows of value tables set aside in `aside` (algcore/LongTextAside.h)
// when it is not null; `lasts`: the element outlives every use of the aside.
void WriteElement(std::ostream& out, const XMLElement& element, bool formatted, int depth, LongTextAside* aside, bool lasts);
// The start tag of `element` with its attributes, without the closing ">" or "/>".
void WriteStartTag(std::ostream& out, const XMLElement& element, bool formatted, int depth);
