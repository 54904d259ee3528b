/*
 * Serves the prepared records to the library through the CFIterator callbacks, each of which
 * recovers this object from its handle. Next hands out one row and NextRun hands out a stretch of
 * rows within one part; both advance position_. Reset rewinds position_ only. Delivered moves
 * furthest_ and weightedSoFar_ forward only past the furthest row any pass has reached, so
 * GetCounts counts each record once however many passes run.
 */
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
    // Past the last row, the end of the pass is signalled by a null row and a zero count, with
    // success.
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

// A run never reaches past its part: the parts are separate arrays.
std::uint32_t RecordIterator::NextRun(void* handle, std::uint64_t max, const double** values, std::uint64_t* width,
                                      std::uint64_t* records, std::int32_t*) {
    if (values == nullptr || width == nullptr || records == nullptr) return 1;
    RecordIterator& self = Self(handle);
    const PreparedRecords& prepared = self.records_;
    const PreparedRecords::Place place = prepared.Locate(self.position_);
    // For a position past the end, Locate gives a part index of parts.size(), so left is 0 and the
    // run is empty. For example, with a first part of 35000 rows, position 34990 and max 100 give
    // a run of 10, the rest of that part.
    const std::size_t left = place.part < prepared.parts.size() ? prepared.parts[place.part].rows - place.row : 0;
    const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(max, left));
    *values = run > 0 ? prepared.parts[place.part].values.data() + place.row * prepared.width : nullptr;
    *width = run > 0 ? prepared.width : 0;
    *records = run;
    self.position_ += run;
    self.Delivered(self.position_);
    return 0;
}

void RecordIterator::Delivered(std::size_t end) {
    if (end <= furthest_) return;
    // Without weights each record counts as one, so the gain is the number of rows passed beyond
    // furthest_.
    if (records_.parts.empty() || records_.parts.front().weights.empty()) {
        // A count of ones: whole numbers, exact in a double, whatever the steps.
        weightedSoFar_ += static_cast<double>(end - furthest_);
        furthest_ = end;
        return;
    }
    // Weights are added one record at a time, in order, as single calls of Next would.
    while (furthest_ < end) {
        const PreparedRecords::Place place = records_.Locate(furthest_);
        const std::vector<double>& weights = records_.parts[place.part].weights;
        // stop keeps the sum inside the current part, and the loop then locates the next part. For
        // example, furthest_ at a part's last row with end two rows further adds that row's
        // weight, then the next part's first.
        const std::size_t stop = std::min(weights.size(), place.row + (end - furthest_));
        for (std::size_t row = place.row; row < stop; ++row) weightedSoFar_ += weights[row];
        furthest_ += stop - place.row;
    }
}

std::uint32_t RecordIterator::Reset(void* handle, std::int32_t*) {
    // Only the position rewinds; furthest_ and weightedSoFar_ stay, so a later pass adds nothing
    // to the counts until it goes past them.
    Self(handle).position_ = 0;
    return 0;
}

std::uint32_t RecordIterator::GetCounts(void* handle, CFRecordCounts* counts, std::int32_t*) {
    if (counts == nullptr) return 1;
    const RecordIterator& self = Self(handle);
    *counts = self.records_.totals;
    // The other figures of the prepared totals are kept; only the unweighted and weighted counts
    // are replaced by those of the records delivered so far.
    counts->unweightedCount = static_cast<double>(self.furthest_);
    counts->weightedCount = self.weightedSoFar_;
    return 0;
}
