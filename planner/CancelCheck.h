// Asks whether the run was cancelled: the planner's own flag first, then the host's cancel
// object, whose answer is remembered in the flag. Asked before every run of records, so where the
// cancel object shows its answer as a flag, the flag is read instead of calling it.
#pragma once

#include <atomic>

#include "algcore/Progress.h"

class CancelCheck {
public:
    CancelCheck(bool& cancelled, MCQueryCancel* query)
        : cancelled_(cancelled), query_(query), flag_(query != nullptr ? query->RequestFlag() : nullptr) {}

    bool operator()() {
        if (cancelled_) return true;
        if (flag_ != nullptr) {
            // Written only when set: the poll before every run then only reads.
            if (flag_->load(std::memory_order_relaxed)) cancelled_ = true;
        } else if (query_ != nullptr) {
            cancelled_ = query_->IsCancelRequested();
        }
        return cancelled_;
    }

private:
    bool& cancelled_;
    MCQueryCancel* query_;
    const std::atomic<bool>* flag_;
};
