// The cancel request of a running execution. The host asks for it from another thread while
// the analysis polls it, so the flag is atomic.
#pragma once

#include <atomic>

#include "algcore/Progress.h"

namespace algpeer {

class PeerCancel : public MCQueryCancel {
public:
    bool IsCancelRequested() override { return requested_.load(std::memory_order_relaxed); }
    const std::atomic<bool>* RequestFlag() const override { return &requested_; }
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    void Clear() { requested_.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

}  // namespace algpeer
