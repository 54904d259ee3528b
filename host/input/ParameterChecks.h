#pragma once
// Checks of a parameter document that the library would refuse without saying where, or would
// accept to the user's harm: settings nested without bound, levels out of their range.

#include <pugixml.hpp>

#include <string>
#include <string_view>

// Throws InputError naming the element and its line in `source` (the document parsed from
// `text`).
void CheckParameterDocument(const pugi::xml_document& doc, std::string_view text, const std::string& source);
