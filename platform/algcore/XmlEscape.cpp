#include "XmlEscape.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

#if defined(__SSE2__)
// A mask of the bytes among the 16 in `c` that are special.
__m128i SpecialBytes(__m128i c) {
    const __m128i controlMax = _mm_set1_epi8(0x1F);
    __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(c, controlMax), c);
    for (char special : {'&', '<', '>', '"', '\''}) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(c, _mm_set1_epi8(special)));
    return hit;
}
#endif

// The position of the first special character at or after `from`, or the text's size. With SSE2,
// sixteen characters are tested at a time: a long table row has none.
std::size_t FindSpecial(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (const int mask = _mm_movemask_epi8(SpecialBytes(c))) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < text.size() && !Special(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// Hands `put` the escaped text piece by piece. Runs of ordinary characters go whole: a long
// table row is mostly digits and ';'.
template <typename Put>
void ForEachEscapedPiece(std::string_view text, Put put) {
    std::size_t start = 0;
    for (std::size_t i = FindSpecial(text, 0); i < text.size(); i = FindSpecial(text, i + 1)) {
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

bool WritesAsItself(std::string_view text) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i asciiMax = _mm_set1_epi8(0x7E);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i beyond = _mm_xor_si128(_mm_cmpeq_epi8(_mm_min_epu8(c, asciiMax), c), _mm_set1_epi8(-1));
        if (_mm_movemask_epi8(_mm_or_si128(SpecialBytes(c), beyond)) != 0) return false;
    }
#endif
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (Special(c) || c > 0x7E) return false;
    }
    return true;
}
