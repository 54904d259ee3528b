// No exception may cross into the host: an export turns one into a failure result.
#pragma once

#include <cstdint>

template <typename Body>
uint32_t GuardExport(uint32_t onException, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onException;
    }
}
