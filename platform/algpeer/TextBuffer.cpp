/*
 * Copies text and its terminating zero into the host's buffer; for example, "abc" needs 4, so a
 * size of 3 fails.
 */
#include "TextBuffer.h"

#include <cstring>

namespace algpeer {

uint32_t CopyText(const std::string& text, char* buffer, uint64_t size, uint64_t* required) {
    const uint64_t needed = static_cast<uint64_t>(text.size()) + 1;
    if (required != nullptr) *required = needed;
    if (buffer == nullptr || needed > size) return kBufferTooSmall;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

}  // namespace algpeer
