#pragma once
// One component instance of the loaded library, driven through the calling order: created on
// construction, ended (when execution began) and destroyed on destruction.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cfapi/cf_api.h"
#include "host/session/HostMessage.h"
#include "host/session/LibraryApi.h"

// The outcome of one cf_* call: its result (0 = success) and the detailed status it stored.
struct CallOutcome {
    const char* call = "";
    std::uint32_t result = 0;
    std::int32_t status = 0;
    bool Ok() const { return result == 0; }
};

class ComponentSession {
public:
    // Throws LibraryError when the library cannot create the component.
    ComponentSession(const LibraryExports& exports, CFContext* context);
    ~ComponentSession();
    ComponentSession(const ComponentSession&) = delete;
    ComponentSession& operator=(const ComponentSession&) = delete;

    CallOutcome Configure();
    std::string ExecutionRequirements();
    CallOutcome BeginExecution(CFProgress* progress);
    // Safe from another thread while BeginExecution runs.
    void Cancel();
    std::vector<HostMessage> Messages();
    // Throws LibraryError when the library has no plan export or the call fails.
    std::string Plan();

private:
    const LibraryExports& exports_;
    CFComponent component_ = nullptr;
    bool began_ = false;
};

// What a non-zero result of a cf_* call means, for the user.
std::string DescribeOutcome(const CallOutcome& outcome);
