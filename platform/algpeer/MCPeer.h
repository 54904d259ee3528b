// The component peer: the object behind a component handle. It implements the host protocol
// (data model, execution requirements, messages, progress, cancel, record output) and leaves
// configuration and execution to its subclass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "PeerCancel.h"
#include "PeerDataModel.h"
#include "algcore/IMCAlgorithm.h"
#include "cfapi/cf_api.h"
#include "hostsvc/DataHelper.h"
#include "hostsvc/HostHelper.h"
#include "hostsvc/XMLDocument.h"

namespace algpeer {

// Result of the record-output operations: this kind of component delivers no output records.
inline constexpr uint32_t kNoOutputRecords = 1;
// Result when something is asked for that does not exist yet (no requirements, no plan).
inline constexpr uint32_t kNotAvailable = 6;

class MCPeer {
public:
    MCPeer(CFContext* context, CFHost* host);
    virtual ~MCPeer();
    MCPeer(const MCPeer&) = delete;
    MCPeer& operator=(const MCPeer&) = delete;

    virtual uint32_t Configure(int32_t* status) = 0;
    // Output data model `index` (the component has one, without fields).
    virtual uint32_t GetDataModel(int32_t index, char* buffer, uint64_t size, uint64_t* required,
                                  int32_t* status);
    virtual uint32_t GetExecutionRequirements(char* buffer, uint64_t size, uint64_t* required,
                                              int32_t* status);
    virtual uint32_t GetInputIterator(int32_t index, CFIterator** iterator, int32_t* status);
    // Several inputs at once: this peer reads one, the first.
    virtual uint32_t BeginExecution(const std::vector<CFIterator*>& inputs, CFProgress* progress,
                                    int32_t* status);
    virtual uint32_t BeginExecution(CFIterator* input, CFProgress* progress, int32_t* status) = 0;
    virtual uint32_t EndExecution(int32_t* status) = 0;
    // Safe to call from another thread while BeginExecution runs.
    virtual uint32_t CancelExecution(int32_t* status);
    virtual uint32_t NextRecord(int32_t* status);
    virtual uint32_t GetRecordValue(uint64_t field, const void** value, uint64_t* size, int32_t* status);
    // The collected messages as XML.
    virtual uint32_t GetErrorDetail(char* buffer, uint64_t size, uint64_t* required, int32_t* status);
    // Distributed execution is not offered: each of these reports that there is nothing to do.
    virtual uint32_t GetPSMControlInformation(int32_t* status);
    virtual uint32_t PSMMerge(int32_t* status);
    virtual uint32_t GetWorkerTask(int32_t index, int32_t* status);
    virtual uint32_t GetWorkerDataModel(int32_t index, int32_t* status);
    virtual uint32_t GetWorkerIterator(int32_t index, int32_t* status);
    virtual uint32_t ReadWorkerInputContainer(int32_t* status);
    virtual uint32_t FollowOnTaskStartExe(int32_t* status);
    virtual uint32_t FollowOnTaskEndExe(int32_t* status);
    virtual uint32_t GetIteratorRequirements(int64_t* first, int64_t** second, int64_t* third,
                                             int32_t* status);
    virtual uint32_t GetInputFieldsFixed(bool* fixed, int32_t* status);
    virtual uint32_t GetRecordSynchronizedProcessing(bool* synchronized, int32_t* status);
    virtual uint32_t GetWorkerTaskNumber(int64_t* count, int32_t* status);
    // Receives the parameter document during ScanParameters.
    virtual uint32_t ReadParameters(hostsvc::XMLDocument& doc, int32_t* status) = 0;

    // Through the CFProgress given to BeginExecution; 0 when there is none.
    uint32_t Report_Progress(double done, double total, int32_t* status, int32_t reserved);
    // Records a message for the host; an error's code is also stored in `status`.
    uint32_t CollectMsgs(int32_t type, int32_t code, int32_t* status);
    uint32_t CollectMsgs(int32_t type, int32_t code, const std::vector<std::string>& args, int32_t* status);
    void* GetCFContextHandle() const;
    CFContext* Context() const { return context_; }

protected:
    // Fetches the parameter document from the host and hands it to ReadParameters.
    uint32_t ScanParameters(int32_t* status);
    // execution false: the host's input fields; true: the prepared records' model, read from
    // the current DataHelper's iterator.
    uint32_t ParseDataModel(int32_t* status, bool execution, int32_t reserved);
    void SetExeRequirements(const hostsvc::XMLDocument* doc);
    void SetDataHelper(std::unique_ptr<hostsvc::DataHelper> helper);
    // 0 and the host's texts; non-zero without a host.
    uint32_t GetHostInformation(HostInformation& info) const;

    hostsvc::HostHelper* GetHostHelper() const { return hostHelper_.get(); }
    hostsvc::DataHelper* GetDataHelper() const { return dataHelper_.get(); }
    const PeerDataModel& GetParsedDataModel() const { return dataModel_; }
    MCQueryCancel* GetQueryCancel() { return &cancel_; }
    void SetProgress(CFProgress* progress) { progress_ = progress; }
    // Cleared at the start of each execution: a cancel request applies to the running one.
    void ClearExecutionState() { cancel_.Clear(); }
    const MessageLog& Messages() const { return messages_; }

private:
    CFContext* context_;
    std::unique_ptr<hostsvc::HostHelper> hostHelper_;
    std::unique_ptr<hostsvc::DataHelper> dataHelper_;
    PeerDataModel dataModel_;
    std::string requirements_;
    bool hasRequirements_ = false;
    CFProgress* progress_ = nullptr;
    PeerCancel cancel_;
    MessageLog messages_;
};

}  // namespace algpeer
