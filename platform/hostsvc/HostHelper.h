// The component's access to its host: who the host is, and the documents made for it.
#pragma once

#include <memory>
#include <string>

#include "XMLDocument.h"
#include "cfapi/cf_api.h"

namespace hostsvc {

class HostHelper {
public:
    // Null without a host (the library was never initialised).
    static std::unique_ptr<HostHelper> create(CFHost* host);

    std::unique_ptr<XMLDocument> createNew(const std::string& rootName) const;
    std::unique_ptr<XMLDocument> createFromContents(const std::string& text) const;

    // The host's self-description; a text the host left out is empty.
    std::string applicationName() const;
    std::string applicationVersion() const;
    std::string copyright() const;
    // Whether the host's iterators have the nextRun member (hosts built before it lack it).
    bool offersRecordRuns() const { return host_->abiVersion >= CF_ABI_WITH_RUNS; }
    bool keepsRecordRuns() const { return host_->abiVersion >= CF_ABI_KEEPS_RUNS; }

private:
    explicit HostHelper(CFHost* host) : host_(host) {}
    CFHost* host_;
};

}  // namespace hostsvc
