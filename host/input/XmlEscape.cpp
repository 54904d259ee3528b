/*
 * Writes text into XML by hand: markup characters and every byte below 0x20 become references, and
 * all other bytes, UTF-8 sequences included, pass unchanged.
 */
#include "host/input/XmlEscape.h"

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Line breaks and tabs inside attribute values survive only as references.
                    out += "&#";
                    // The byte's decimal value, so a tab becomes &#9; and a line feed &#10;.
                    out += std::to_string(static_cast<int>(c));
                    out += ';';
                } else {
                    out += c;
                }
        }
    }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}
