// The host-facing operations of the peer.
#include "MCPeer.h"

#include "TextBuffer.h"

namespace algpeer {

namespace {
// Result for an object or input that does not exist, such as a data model other than index 0 or an
// empty input list.
constexpr uint32_t kNoSuchObject = 2;
}

MCPeer::MCPeer(CFContext* context, CFHost* host)
    : context_(context), hostHelper_(hostsvc::HostHelper::create(host)) {}

MCPeer::~MCPeer() = default;

uint32_t MCPeer::GetDataModel(int32_t index, char* buffer, uint64_t size, uint64_t* required,
                              int32_t* /*status*/) {
    if (index != 0) return kNoSuchObject;
    // Built anew on each call, since the single output model has no fields.
    return CopyText(hostsvc::XMLDocument::createNew("DataModel")->doc2string(), buffer, size, required);
}

uint32_t MCPeer::GetExecutionRequirements(char* buffer, uint64_t size, uint64_t* required,
                                          int32_t* /*status*/) {
    // Until SetExeRequirements supplies a document, the host gets a required size of 0 and
    // kNotAvailable.
    if (!hasRequirements_) {
        if (required != nullptr) *required = 0;
        return kNotAvailable;
    }
    return CopyText(requirements_, buffer, size, required);
}

uint32_t MCPeer::GetInputIterator(int32_t index, CFIterator** iterator, int32_t* status) {
    // Without a context or its callback, there is no iterator to hand out.
    if (context_ == nullptr || context_->getInputIterator == nullptr) return kNoSuchObject;
    return context_->getInputIterator(context_->handle, index, iterator, status);
}

uint32_t MCPeer::BeginExecution(const std::vector<CFIterator*>& inputs, CFProgress* progress,
                                int32_t* status) {
    // Only the first iterator is used, and the others are ignored.
    if (inputs.empty()) return kNoSuchObject;
    return BeginExecution(inputs.front(), progress, status);
}

uint32_t MCPeer::CancelExecution(int32_t* /*status*/) {
    // This only records the request in cancel_, which the running analysis sees through
    // GetQueryCancel, and then returns at once.
    cancel_.Request();
    return 0;
}

uint32_t MCPeer::NextRecord(int32_t* /*status*/) { return kNoOutputRecords; }

uint32_t MCPeer::GetRecordValue(uint64_t /*field*/, const void** value, uint64_t* size,
                                int32_t* /*status*/) {
    // The output pointers are cleared, so a caller that ignores the result reads no stale value.
    if (value != nullptr) *value = nullptr;
    if (size != nullptr) *size = 0;
    return kNoOutputRecords;
}

uint32_t MCPeer::GetErrorDetail(char* buffer, uint64_t size, uint64_t* required, int32_t* /*status*/) {
    // Includes every message collected so far, because nothing here clears the log.
    return CopyText(messages_.ToXML(), buffer, size, required);
}

// These hooks return 0 or kNoSuchObject and never write status.
uint32_t MCPeer::GetPSMControlInformation(int32_t* /*status*/) { return 0; }
uint32_t MCPeer::PSMMerge(int32_t* /*status*/) { return 0; }
uint32_t MCPeer::GetWorkerTask(int32_t /*index*/, int32_t* /*status*/) { return kNoSuchObject; }
uint32_t MCPeer::GetWorkerDataModel(int32_t /*index*/, int32_t* /*status*/) { return kNoSuchObject; }
uint32_t MCPeer::GetWorkerIterator(int32_t /*index*/, int32_t* /*status*/) { return kNoSuchObject; }
uint32_t MCPeer::ReadWorkerInputContainer(int32_t* /*status*/) { return 0; }
uint32_t MCPeer::FollowOnTaskStartExe(int32_t* /*status*/) { return 0; }
uint32_t MCPeer::FollowOnTaskEndExe(int32_t* /*status*/) { return 0; }

uint32_t MCPeer::GetIteratorRequirements(int64_t* first, int64_t** second, int64_t* third,
                                         int32_t* /*status*/) {
    // No requirements: any iterator the host offers will do.
    if (first != nullptr) *first = 0;
    if (second != nullptr) *second = nullptr;
    if (third != nullptr) *third = 0;
    return 0;
}

// Input fields are reported as not fixed.
uint32_t MCPeer::GetInputFieldsFixed(bool* fixed, int32_t* /*status*/) {
    if (fixed != nullptr) *fixed = false;
    return 0;
}

// Records need not be processed in step with the host.
uint32_t MCPeer::GetRecordSynchronizedProcessing(bool* synchronized, int32_t* /*status*/) {
    if (synchronized != nullptr) *synchronized = false;
    return 0;
}

// Zero worker tasks, in line with the worker hooks above that find none.
uint32_t MCPeer::GetWorkerTaskNumber(int64_t* count, int32_t* /*status*/) {
    if (count != nullptr) *count = 0;
    return 0;
}

}  // namespace algpeer
