// The analysis object a factory creates from a settings tree and a variable list.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "MCStatus.h"
#include "Progress.h"
#include "RecordIterator.h"

class MCSettings;
class MCVarList;

// What the host says about itself, for the result document's header.
struct HostInformation {
    std::string applicationName;
    std::string applicationVersion;
    std::string copyright;
    bool flag = false;
};

class IMCAlgorithm {
public:
    virtual ~IMCAlgorithm() = default;
    virtual MCStatus Execute(MultiPassRecordIter& source, int64_t reserved) = 0;
    virtual bool IsExecuted() = 0;
    virtual MCStatus Finalize() = 0;
    virtual MCStatus WriteResults(std::ostream& out, const HostInformation* header) = 0;
    virtual MCStatus GetStatus() = 0;
    virtual void SetProgressListener(ProgressListener* listener) = 0;
    virtual void SetQueryCancel(MCQueryCancel* cancel) = 0;
    virtual void Cancel() = 0;
    virtual std::string GetDescription() = 0;
    virtual std::vector<MCStatus>& GetWarnings() = 0;
    virtual void Flush() = 0;
};

class IMCFactory {
public:
    virtual ~IMCFactory() = default;
    // The caller owns the returned algorithm; null when creation failed (see GetStatus).
    virtual IMCAlgorithm* CreateMCAlgorithm(MCSettings& settings, MCVarList& varList) = 0;
    virtual MCStatus GetStatus() = 0;
};
