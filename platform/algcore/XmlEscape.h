// Escaping text for XML attribute values and element text, shared by the library's result
// writer and the npar host program's data-model writer.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// Appends `text` with the five XML special characters as entities, line breaks and tabs as
// character references (so attribute values keep them), and any other control character, which
// XML 1.0 cannot carry at all, as the replacement character.
void AppendEscapedXml(std::string& out, std::string_view text);
// The same, written to a stream without an escaped copy of the text.
void WriteEscapedXml(std::ostream& out, std::string_view text);

std::string EscapeXML(const std::string& text);

// True when `text` is printable ASCII without a character that XML escapes or that a parser
// reads otherwise ('&', '<', '>', quotes): such text reads and writes as itself.
bool WritesAsItself(std::string_view text);
