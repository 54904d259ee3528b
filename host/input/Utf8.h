#pragma once
// UTF-8 checks for text read from the user's files.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and values above U+10FFFF included), or npos when the text is valid.
std::size_t FindInvalidUtf8(std::string_view text);

// The 1-based line and column (in characters) of a byte offset, counting lines by '\n'.
struct TextPoint {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};
TextPoint PointOf(std::string_view text, std::size_t offset);
