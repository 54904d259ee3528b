#include "host/session/RecordIterator.h"

#include <algorithm>

RecordIterator::RecordIterator(const PreparedRecords& records, std::string modelXml)
    : records_(records), modelXml_(std::move(modelXml)) {
    iterator_ = CFIterator{this, &GetDataModel, &Next, &Reset, &GetCounts, &NextRun};
}

std::uint32_t RecordIterator::GetDataModel(void* handle, const char** xml, std::int32_t*) {
    if (xml == nullptr) return 1;
    *xml = Self(handle).modelXml_.c_str();
    return 0;
}

std::uint32_t RecordIterator::Next(void* handle, const double** values, std::uint64_t* count, std::int32_t*) {
    if (values == nullptr || count == nullptr) return 1;
    RecordIterator& self = Self(handle);
    if (self.position_ >= self.records_.rows) {
        *values = nullptr;
        *count = 0;
        return 0;
    }
    *values = self.records_.Row(self.position_);
    *count = self.records_.width;
    self.Delivered(++self.position_);
    return 0;
}

std::uint32_t RecordIterator::NextRun(void* handle, std::uint64_t max, const double** values, std::uint64_t* width,
                                      std::uint64_t* records, std::int32_t*) {
    if (values == nullptr || width == nullptr || records == nullptr) return 1;
    RecordIterator& self = Self(handle);
    const std::size_t left = self.records_.rows - std::min(self.position_, self.records_.rows);
    const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(max, left));
    *values = run > 0 ? self.records_.Row(self.position_) : nullptr;
    *width = run > 0 ? self.records_.width : 0;
    *records = run;
    self.position_ += run;
    self.Delivered(self.position_);
    return 0;
}

void RecordIterator::Delivered(std::size_t end) {
    if (end <= furthest_) return;
    if (records_.weights.empty()) {
        // A count of ones: whole numbers, exact in a double, whatever the steps.
        weightedSoFar_ += static_cast<double>(end - furthest_);
        furthest_ = end;
        return;
    }
    // Weights are added one record at a time, in order, as single calls of Next would.
    for (; furthest_ < end; ++furthest_) weightedSoFar_ += records_.weights[furthest_];
}

std::uint32_t RecordIterator::Reset(void* handle, std::int32_t*) {
    Self(handle).position_ = 0;
    return 0;
}

std::uint32_t RecordIterator::GetCounts(void* handle, CFRecordCounts* counts, std::int32_t*) {
    if (counts == nullptr) return 1;
    const RecordIterator& self = Self(handle);
    *counts = self.records_.totals;
    counts->unweightedCount = static_cast<double>(self.furthest_);
    counts->weightedCount = self.weightedSoFar_;
    return 0;
}
