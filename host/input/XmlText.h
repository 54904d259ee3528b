#pragma once
// Parsing XML texts from files or from the library, with error texts that point at the line.

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "host/cli/HostError.h"

// Parses `text` into `doc`; throws InputError "<source>:line:column: malformed XML: ..." on a
// syntax error. `source` names the text in errors (a file name or a description).
void ParseXml(pugi::xml_document& doc, std::string_view text, const std::string& source);

// Where a node of a document parsed from `text` begins.
SourcePosition PositionOf(const pugi::xml_node& node, std::string_view text, const std::string& source);

// The document serialised without declaration, indented by two spaces.
std::string XmlToString(const pugi::xml_document& doc);
