/*
 * Wraps an InputAdapter as a multi-pass record iterator. Fetch reads one record per call. On a
 * failure or at the end of the data, it keeps the first failure and ends the pass through
 * EndOfPass, which copies the host's record counts into the adapter's variable list once. HasMore
 * reads ahead into a second buffer that Next then swaps in. NextRun bypasses both buffers when the
 * adapter can hand out host rows directly. Reset rewinds the adapter unless the iterator is
 * single-pass.
 */
#include "MCPeerIterator.h"

#include <utility>

namespace algpeer {

namespace {
// The values returned by GetState and Reset.
constexpr int32_t kStateMore = 0;
constexpr int32_t kStateEnd = 1;
}  // namespace

MCPeerIterator::MCPeerIterator(hostsvc::DataHelper* data, InputAdapter* adapter, bool singlePass)
    : data_(data), adapter_(adapter), singlePass_(singlePass) {}

bool MCPeerIterator::Fetch(Record& into) {
    if (state_ == kStateEnd) return false;
    bool got = false;
    int32_t status = 0;
    uint32_t result = adapter_ != nullptr ? adapter_->ReadRecord(into, got, &status) : 1;
    // Only the first failure is kept, but every failure ends the pass.
    if (result != 0) Failed(result, status);
    if (result != 0 || !got) {
        EndOfPass();
        return false;
    }
    return true;
}

void MCPeerIterator::Failed(uint32_t result, int32_t status) {
    if (failure_ != 0) return;
    failure_ = result;
    failureStatus_ = status;
}

void MCPeerIterator::EndOfPass() {
    state_ = kStateEnd;
    // Counts are copied only once, and not at all after any read has failed.
    if (countsTaken_ || failure_ != 0 || data_ == nullptr || adapter_ == nullptr) return;
    CFRecordCounts counts{};
    int32_t status = 0;
    // If the host cannot give counts, countsTaken_ stays false and the end of a later pass tries
    // again.
    if (data_->getCounts(counts, &status) != 0) return;
    adapter_->GetVarList().SetCounts(counts.weightedCount, counts.unweightedCount, counts.droppedCount,
                                     counts.badWeightCount, counts.weightedDroppedCount);
    countsTaken_ = true;
}

bool MCPeerIterator::HasMore() {
    if (pending_) return true;
    pending_ = Fetch(lookahead_);
    return pending_;
}

const Record* MCPeerIterator::Next() {
    if (pending_) {
        // Swapping rather than copying keeps both buffers' storage for reuse.
        std::swap(current_, lookahead_);
        pending_ = false;
    } else if (!Fetch(current_)) {
        return nullptr;
    }
    ++recordsRead_;
    return &current_;
}

std::size_t MCPeerIterator::NextRun(RecordRun& run, std::size_t max) {
    // A record already looked ahead at goes first, alone.
    if (pending_ || adapter_ == nullptr || !adapter_->ReadsRuns()) return RecordIterator::NextRun(run, max);
    run = RecordRun{};
    if (state_ == kStateEnd) return 0;
    int32_t status = 0;
    // A max of 0 is raised to 1, so the host is always asked for at least one record.
    const uint32_t result = adapter_->ReadRun(run, max > 0 ? max : 1, &status);
    if (result != 0) Failed(result, status);
    if (result != 0 || run.count == 0) {
        run = RecordRun{};
        EndOfPass();
        return 0;
    }
    recordsRead_ += static_cast<int64_t>(run.count);
    return run.count;
}

int32_t MCPeerIterator::Reset() {
    // A single-pass iterator, or one without an adapter, keeps its state, so after the end it
    // stays at the end.
    if (singlePass_ || adapter_ == nullptr) return state_;
    // A record looked ahead at belongs to the old pass and is dropped.
    pending_ = false;
    int32_t status = 0;
    uint32_t result = adapter_->Rewind(&status);
    if (result != 0) {
        Failed(result, status);
        // A failed rewind leaves the iterator at the end, with the failure kept.
        state_ = kStateEnd;
        return state_;
    }
    state_ = kStateMore;
    return state_;
}

}  // namespace algpeer
