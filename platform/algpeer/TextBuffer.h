// Hands a text to the host through a caller-provided buffer: the required size (text plus its
// terminating zero) is always reported; the text is copied only when it fits whole.
#pragma once

#include <cstdint>
#include <string>

namespace algpeer {

inline constexpr uint32_t kBufferTooSmall = 13;

// 0 when copied, kBufferTooSmall (buffer untouched) otherwise.
uint32_t CopyText(const std::string& text, char* buffer, uint64_t size, uint64_t* required);

}  // namespace algpeer
