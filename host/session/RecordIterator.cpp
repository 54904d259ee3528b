#include "host/session/RecordIterator.h"

RecordIterator::RecordIterator(const PreparedRecords& records, std::string modelXml)
    : records_(records), modelXml_(std::move(modelXml)) {
    iterator_ = CFIterator{this, &GetDataModel, &Next, &Reset, &GetCounts};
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
    if (++self.position_ > self.furthest_) {
        self.furthest_ = self.position_;
        self.weightedSoFar_ += self.records_.weights.empty() ? 1.0 : self.records_.weights[self.position_ - 1];
    }
    return 0;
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
