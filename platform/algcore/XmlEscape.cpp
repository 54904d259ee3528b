#include "XmlEscape.h"

namespace {

// Characters that are written otherwise than as themselves.
constexpr bool Special(unsigned char c) {
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

void AppendEscape(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        case '\t': out += "&#x9;"; break;
        default: out += "\xEF\xBF\xBD";  // other control characters have no place in XML 1.0
    }
}

}  // namespace

// Runs of ordinary characters are appended whole: a long table row is mostly digits and ';'.
void AppendEscapedXml(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!Special(static_cast<unsigned char>(text[i]))) continue;
        out.append(text.data() + start, i - start);
        AppendEscape(out, text[i]);
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

std::string EscapeXML(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendEscapedXml(out, text);
    return out;
}
