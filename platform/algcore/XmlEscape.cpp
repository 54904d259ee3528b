#include "XmlEscape.h"

#include <array>
#include <ostream>

namespace {

// Characters that are written otherwise than as themselves, looked up in a table: a long row
// is scanned a byte at a time.
constexpr bool IsSpecial(unsigned char c) {
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}
constexpr auto kSpecial = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = IsSpecial(static_cast<unsigned char>(c));
    return table;
}();
bool Special(unsigned char c) { return kSpecial[c]; }

std::string_view Escape(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '\n': return "&#xA;";
        case '\r': return "&#xD;";
        case '\t': return "&#x9;";
        default: return "\xEF\xBF\xBD";  // other control characters have no place in XML 1.0
    }
}

// Hands `put` the escaped text piece by piece. Runs of ordinary characters go whole: a long
// table row is mostly digits and ';'.
template <typename Put>
void ForEachEscapedPiece(std::string_view text, Put put) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!Special(static_cast<unsigned char>(text[i]))) continue;
        put(text.substr(start, i - start));
        put(Escape(text[i]));
        start = i + 1;
    }
    put(text.substr(start));
}

}  // namespace

void AppendEscapedXml(std::string& out, std::string_view text) {
    ForEachEscapedPiece(text, [&out](std::string_view piece) { out.append(piece); });
}

void WriteEscapedXml(std::ostream& out, std::string_view text) {
    ForEachEscapedPiece(text, [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
}

std::string EscapeXML(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendEscapedXml(out, text);
    return out;
}
