#pragma once
// UTF-8 checks for text read from the user's files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first place where text from the user's files cannot go on into an XML 1.0 document: a
// byte that does not start a well-formed UTF-8 sequence (overlong forms, surrogates and values
// above U+10FFFF included), a NUL or other control character (tab and line breaks are fine), or
// U+FFFE / U+FFFF. `offset` is npos when the text is fine.
struct TextFault {
    std::size_t offset = std::string_view::npos;
    std::string problem;
};
TextFault FindTextFault(std::string_view text);

// The 1-based line and column (in characters) of a byte offset, counting lines by '\n'.
struct TextPoint {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};
TextPoint PointOf(std::string_view text, std::size_t offset);
