#pragma once
// The library's "required size" protocol for texts: the caller offers a buffer, the library
// reports the size it needs (terminating zero included) and fills the buffer only if it fits.

#include <cstdint>
#include <functional>
#include <string>

// Calls `fetch(buffer, size, &required)` with a small buffer first and again with the reported
// size when that is larger. Returns the text; throws LibraryError naming `what` when the call
// fails for another reason (with its result code).
std::string FetchSizedText(const std::function<std::uint32_t(char*, std::uint64_t, std::uint64_t*)>& fetch, const std::string& what);
