#pragma once
// Escaping text for XML attribute values and element text written by hand (the data model can
// hold millions of categories, too many to build as a DOM first).

#include <string>
#include <string_view>

void AppendEscaped(std::string& out, std::string_view text);

// ` name="value"` with the value escaped.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value);
