#include "host/input/Utf8.h"

#include <cstring>

#include "host/input/ByteBlocks.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else return 0;
    if (i + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(byte(k))) return 0;
    }
    return length;
}

}  // namespace

namespace {

using namespace byte_blocks;

// True when the eight ASCII bytes of `block` hold a control character other than tab and line breaks.
bool HoldsControl(std::uint64_t block) {
    const std::uint64_t allowed = BytesEqual(block, '\n') | BytesEqual(block, '\r') | BytesEqual(block, '\t');
    return (ControlBytes(block) & ~allowed) != 0;
}

std::string CodeText(unsigned code) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[(code >> shift) & 0xF];
    return text;
}

TextFault ControlFault(std::size_t offset, unsigned char c) {
    if (c == 0) return {offset, "a NUL byte (U+0000) inside the text; a value cannot hold it"};
    return {offset, "the control character " + CodeText(c) + " cannot be stored in the XML result document"};
}

#if defined(__SSE2__)
// True when the bytes of four wide blocks from `at` are all printable ASCII, tab or line breaks:
// one test of the four blocks' faults together.
bool PlainWideRun(const char* at) {
    __m128i faults = _mm_setzero_si128();
    for (std::size_t k = 0; k < 4; ++k) {
        const __m128i block = LoadWide(at + k * kWide);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))),
                                             _mm_cmpeq_epi8(block, _mm_set1_epi8('\t')));
        // Bytes below 0x20 and from 0x80 on are both below 0x20 as signed bytes.
        faults = _mm_or_si128(faults, _mm_andnot_si128(allowed, _mm_cmplt_epi8(block, _mm_set1_epi8(0x20))));
    }
    return _mm_movemask_epi8(faults) == 0;
}
#endif

}  // namespace

TextFault FindTextFault(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain printable ASCII is by far the common case: skip it 64, 16 or 8 bytes at a time.
#if defined(__SSE2__)
        if (i + 4 * kWide <= text.size() && PlainWideRun(text.data() + i)) {
            i += 4 * kWide;
            continue;
        }
        if (i + kWide <= text.size()) {
            const __m128i block = LoadWide(text.data() + i);
            const unsigned allowed = WideEqual(block, '\n') | WideEqual(block, '\r') | WideEqual(block, '\t');
            if ((WideControlOrHigh(block) & ~allowed) == 0) {
                i += kWide;
                continue;
            }
        }
#endif
        if (i + 8 <= text.size()) {
            const std::uint64_t block = Load(text.data() + i);
            if ((block & kHighBits) == 0 && !HoldsControl(block)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r') return ControlFault(i, c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return {i, "invalid UTF-8 byte"};
        // U+FFFE and U+FFFF are well-formed UTF-8 but no XML 1.0 character.
        if (length == 3 && c == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF && static_cast<unsigned char>(text[i + 2]) >= 0xBE) {
            const unsigned code = 0xFFFE + (static_cast<unsigned char>(text[i + 2]) - 0xBE);
            return {i, "the character " + CodeText(code) + " cannot be stored in the XML result document"};
        }
        i += length;
    }
    return {};
}

TextPoint PointOf(std::string_view text, std::size_t offset) {
    TextPoint point;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++point.line;
            point.column = 1;
        } else if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            ++point.column;
        }
    }
    return point;
}
