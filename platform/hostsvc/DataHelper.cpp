/*
 * Forwards each call to the host's CFIterator with its handle first. It returns kNoSuchCall (2)
 * when there is no iterator or the needed member is null.
 */
#include "DataHelper.h"

namespace hostsvc {

namespace {
constexpr uint32_t kNoSuchCall = 2;
}

uint32_t DataHelper::getDataModel(std::string& xml, int32_t* status) const {
    if (iterator_ == nullptr || iterator_->getDataModel == nullptr) return kNoSuchCall;
    const char* text = nullptr;
    uint32_t result = iterator_->getDataModel(iterator_->handle, &text, status);
    // xml is changed only on success, and a null text from the host becomes empty.
    if (result == 0) xml = text != nullptr ? text : "";
    return result;
}

uint32_t DataHelper::next(const double*& values, uint64_t& count, int32_t* status) const {
    // The outputs are cleared before the checks, so they read as no record even when 2 is
    // returned.
    values = nullptr;
    count = 0;
    if (iterator_ == nullptr || iterator_->next == nullptr) return kNoSuchCall;
    return iterator_->next(iterator_->handle, &values, &count, status);
}

uint32_t DataHelper::nextRun(uint64_t max, const double*& values, uint64_t& width, uint64_t& records,
                             int32_t* status) const {
    values = nullptr;
    width = 0;
    records = 0;
    // hasRuns also requires offerRuns(true), so the nextRun member is never read from an iterator
    // of a host older than CF_ABI_WITH_RUNS.
    if (!hasRuns()) return kNoSuchCall;
    return iterator_->nextRun(iterator_->handle, max, &values, &width, &records, status);
}

uint32_t DataHelper::reset(int32_t* status) const {
    if (iterator_ == nullptr || iterator_->reset == nullptr) return kNoSuchCall;
    return iterator_->reset(iterator_->handle, status);
}

uint32_t DataHelper::getCounts(CFRecordCounts& counts, int32_t* status) const {
    if (iterator_ == nullptr || iterator_->getCounts == nullptr) return kNoSuchCall;
    return iterator_->getCounts(iterator_->handle, &counts, status);
}

}  // namespace hostsvc
