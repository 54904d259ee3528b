/*
 * Runs the size-negotiating fetch at most three times, replacing the buffer with one of the
 * reported size after each refusal that asks for more room.
 */
#include "host/session/SizedText.h"

#include <cstring>
#include <vector>

#include "host/cli/HostError.h"

std::string FetchSizedText(const std::function<std::uint32_t(char*, std::uint64_t, std::uint64_t*)>& fetch, const std::string& what) {
    std::vector<char> buffer(4096);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::uint64_t required = 0;
        const std::uint32_t result = fetch(buffer.data(), buffer.size(), &required);
        // strnlen stops at the buffer's end, so a text without a terminating zero is still bounded
        // by the buffer.
        if (result == 0) return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
        // A failure that asks for no more room than was offered is a real error, not a size
        // request.
        if (required <= buffer.size()) {
            throw LibraryError(what + " failed with result " + std::to_string(result));
        }
        // assign resizes and zeroes the whole buffer before the next attempt.
        buffer.assign(required, '\0');
    }
    throw LibraryError(what + ": the library keeps asking for a larger buffer");
}
