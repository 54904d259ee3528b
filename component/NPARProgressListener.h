// Passes the planner's progress reports (a percentage) on to the host through the peer.
#pragma once

#include <cstdint>

#include "algcore/Progress.h"
#include "algpeer/MCPeer.h"

class NPARProgressListener : public ProgressListener {
public:
    explicit NPARProgressListener(algpeer::MCPeer* peer) : peer_(peer) {}
    // Reports other than NPARReporter carry no step and are ignored.
    uint32_t OnProgress(ProgressReport& report) override;

private:
    algpeer::MCPeer* peer_;
};
