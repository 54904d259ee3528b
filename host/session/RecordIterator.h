#pragma once
// The host's CFIterator over prepared records. The library reads the records more than once
// (reset rewinds); the counts it asks for cover the records delivered so far, never counted twice
// across passes, and all dropped records (they are decided before the first record is delivered).

#include <cstdint>
#include <cstddef>
#include <string>

#include "cfapi/cf_api.h"
#include "host/session/PreparedRecords.h"

class RecordIterator {
public:
    RecordIterator(const PreparedRecords& records, std::string modelXml);
    RecordIterator(const RecordIterator&) = delete;
    RecordIterator& operator=(const RecordIterator&) = delete;

    CFIterator* Iterator() { return &iterator_; }

private:
    static RecordIterator& Self(void* handle) { return *static_cast<RecordIterator*>(handle); }
    static std::uint32_t GetDataModel(void* handle, const char** xml, std::int32_t* status);
    static std::uint32_t Next(void* handle, const double** values, std::uint64_t* count, std::int32_t* status);
    static std::uint32_t NextRun(void* handle, std::uint64_t max, const double** values, std::uint64_t* width,
                                 std::uint64_t* records, std::int32_t* status);
    // Counts the records before `end` that no earlier pass delivered.
    void Delivered(std::size_t end);
    static std::uint32_t Reset(void* handle, std::int32_t* status);
    static std::uint32_t GetCounts(void* handle, CFRecordCounts* counts, std::int32_t* status);

    const PreparedRecords& records_;
    std::string modelXml_;
    std::size_t position_ = 0;
    std::size_t furthest_ = 0;       // records ever delivered, over all passes
    double weightedSoFar_ = 0;       // their weights
    CFIterator iterator_{};
};
