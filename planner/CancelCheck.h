// Asks whether the run was cancelled: the planner's own flag first, then the host's cancel
// object, whose answer is remembered in the flag.
#pragma once

#include "algcore/Progress.h"

class CancelCheck {
public:
    CancelCheck(bool& cancelled, MCQueryCancel* query) : cancelled_(cancelled), query_(query) {}

    bool operator()() {
        if (cancelled_) return true;
        if (query_ != nullptr) cancelled_ = query_->IsCancelRequested();
        return cancelled_;
    }

private:
    bool& cancelled_;
    MCQueryCancel* query_;
};
