#pragma once
// The host side of one component instance: the CFContext callback record and what its callbacks
// hand out (parameters, input data model, model identifiers, the record iterator, the output
// container). Texts stay owned here, as the interface requires.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cfapi/cf_api.h"
#include "host/session/OutputContainer.h"
#include "host/session/RecordIterator.h"

class HostContext {
public:
    HostContext(std::string parameters, std::string inputModel);
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    CFContext* Context() { return &context_; }
    // The records served through input iterator 0 (none until set).
    void SetRecords(std::unique_ptr<RecordIterator> records) { records_ = std::move(records); }
    OutputContainer& Container() { return container_; }
    const OutputContainer& Container() const { return container_; }
    const std::vector<std::int32_t>& Notifications() const { return notifications_; }
    // Why the host refused the library's last request (empty when it refused none).
    const std::string& Problem() const { return problem_; }

private:
    static HostContext& Self(void* handle) { return *static_cast<HostContext*>(handle); }
    static std::uint32_t GetParameters(void* handle, const char** xml, std::int32_t* status);
    static std::uint32_t GetInputDataModel(void* handle, const char** xml, std::int32_t* status);
    static std::uint32_t GetModelIdentifier(void* handle, std::int32_t* id, std::int32_t* status);
    static std::uint32_t GetInputIterator(void* handle, std::int32_t index, CFIterator** iterator, std::int32_t* status);
    static std::uint32_t Notify(void* handle, const std::int32_t* codes, std::uint64_t count, std::int32_t* status);
    static std::uint32_t GetOutputContainer(void* handle, const char* name, std::int32_t mode, CFContainerFile** file, std::int32_t* status);
    std::uint32_t Refuse(std::string problem);

    std::string parameters_;
    std::string inputModel_;
    std::int32_t nextModelId_ = 1;
    std::unique_ptr<RecordIterator> records_;
    OutputContainer container_;
    std::vector<std::int32_t> notifications_;
    std::string problem_;
    CFContext context_{};
};
