/*
 * Gives each worker its progress start and share just before its run, and checks for cancellation
 * before and after that run. Results are collected only after a run that neither stopped nor was
 * cancelled. Other error statuses do not stop later workers, and the last worker's status is
 * returned.
 */
#include "planner/RunWorkers.h"

#include "planner/CancelCheck.h"
#include "planner/NPARTestWorker.h"

namespace {
constexpr int32_t kCancelled = 1;
constexpr int32_t kStopRun = 220012;
constexpr double kFirstShare = 0.25;  // reading, sorting and describing the data
constexpr double kWorkersShare = 0.65;
}  // namespace

MCStatus RunWorkers(const std::vector<NPARTestWorker*>& workers, ProgressListener* listener,
                    CancelCheck& cancelled) {
    MCStatus status;
    std::size_t total = 0;
    for (const NPARTestWorker* worker : workers) total += worker->TestCount();
    if (workers.empty()) return status;
    double start = kFirstShare;
    for (NPARTestWorker* worker : workers) {
        // With workers of 1 and 3 tests, the shares are 0.1625 and 0.4875, starting at 0.25 and
        // 0.4125, so the last one ends at 0.9.
        const double share =
            total > 0 ? static_cast<double>(worker->TestCount()) * kWorkersShare / static_cast<double>(total) : 0.0;
        worker->SetProgressRange(listener, start, share);
        if (cancelled()) return MCStatus::Error(kCancelled);
        status = worker->Run(cancelled);
        if (status.GetErrorCode() == kStopRun) return status;
        if (cancelled()) return MCStatus::Error(kCancelled);
        worker->CollectResults();
        start += share;
    }
    return status;
}
