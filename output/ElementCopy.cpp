/*
 * Copies an element recursively: a text node by its value, any other element by its tag, with each
 * attribute as listed and each child copied the same way.
 */
#include "output/ElementCopy.h"

std::unique_ptr<XMLElement> CopyElement(const XMLElement& element) {
    if (element.IsText()) return XMLElement::CreateText(element.GetTextValue());
    auto copy = XMLElement::Create(element.GetTag());
    for (const auto& [name, value] : element.GetAttributes()) copy->AddAttribute(name, value);
    for (const auto& child : element.GetChildren()) copy->AddChild(CopyElement(*child));
    return copy;
}
