// A stand-in planner whose behaviour a test scripts, and a component that uses it, so that the
// peer's execution can be checked on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "algcore/IMCAlgorithm.h"
#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "component/NPARComponentBuilder.h"

struct PlannerScript {
    // What the planner does.
    MCStatus createStatus;
    bool createNothing = false;
    MCStatus executeStatus;
    MCStatus writeStatus;
    std::vector<MCStatus> warnings;
    int passes = 2;
    std::string algorithms;  // Algorithm elements placed in the written document
    std::string rawOutput;   // when set, written instead of a document
    std::function<MCStatus(std::ostream&)> write;  // when set, writes instead and gives the status
    std::function<MCStatus(MultiPassRecordIter&, ProgressListener*, MCQueryCancel*)> execute;

    // What the planner saw.
    int created = 0;
    int destroyed = 0;
    std::vector<std::vector<double>> rows;  // first pass of the last execution
    std::vector<int> recordsPerPass;
    MCSettings settings;
    MCVarList varList;
    bool hadHeader = false;
    HostInformation header;
};

// The planner's document for a variable list: every part the assembly reads.
std::string PlannerDocument(const MCVarList& vars, const std::string& algorithms);

class ScriptedComponent : public NPARComponentBuilder {
public:
    ScriptedComponent(CFContext* context, CFHost* host, PlannerScript& script)
        : NPARComponentBuilder(context, host), script_(script) {}

protected:
    std::unique_ptr<IMCFactory> CreateFactory() override;

private:
    PlannerScript& script_;
};
