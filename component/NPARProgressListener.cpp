/*
 * Forwards each NPARReporter's current step to the peer as progress out of 100; other reports are
 * ignored.
 */
#include "NPARProgressListener.h"

#include "planner/NPARReporter.h"

uint32_t NPARProgressListener::OnProgress(ProgressReport& report) {
    auto* reporter = dynamic_cast<NPARReporter*>(&report);
    if (reporter == nullptr) return 0;
    int32_t status = 0;
    return peer_->Report_Progress(static_cast<double>(reporter->GetCurrentStepNum()), 100.0, &status, -1);
}
