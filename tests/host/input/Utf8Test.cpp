// The first text fault is found at its exact byte wherever it lies in a long run of plain text,
// whichever stride of the scan meets it, and allowed bytes are no fault.

#include <gtest/gtest.h>

#include <string>

#include "host/input/Utf8.h"

namespace {

TEST(TextFaults, FoundAtTheirByteAnywhereInPlainText) {
    struct Piece {
        std::string bytes;
        std::size_t fault;  // offset within the piece, or npos
        const char* problem;
    };
    const Piece pieces[] = {
        {"\x01", 0, "the control character U+0001 cannot be stored in the XML result document"},
        {std::string(1, '\0'), 0, "a NUL byte (U+0000) inside the text; a value cannot hold it"},
        {"\x7F", std::string::npos, ""},
        {"\xFF", 0, "invalid UTF-8 byte"},
        {"\xC3\xA9\x1F", 2, "the control character U+001F cannot be stored in the XML result document"},
        {"\xEF\xBF\xBE", 0, "the character U+FFFE cannot be stored in the XML result document"},
        {"\xC3\xA9\t\r\n", std::string::npos, ""},
    };
    const std::string plain = "0.25,-1.5,abc\n";
    for (const Piece& piece : pieces) {
        for (std::size_t at = 0; at <= 150; ++at) {
            std::string text;
            while (text.size() < at) text += plain;
            text.resize(at);
            text += piece.bytes;
            text += std::string(at % 70, 'x');
            SCOPED_TRACE(testing::Message() << "piece of " << piece.bytes.size() << " bytes at " << at);
            const TextFault fault = FindTextFault(text);
            if (piece.fault == std::string::npos) {
                EXPECT_EQ(fault.offset, std::string_view::npos);
            } else {
                EXPECT_EQ(fault.offset, at + piece.fault);
                EXPECT_EQ(fault.problem, piece.problem);
            }
        }
    }
}

}  // namespace
