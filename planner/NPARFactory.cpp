/*
 * Constructs the planner, turning a constructor exception into kStopRun and a reported error into
 * null; otherwise ownership passes to the caller.
 */
#include "planner/NPARFactory.h"

#include <memory>

#include "planner/NPARPlanner.h"
#include "planner/NPARWarning.h"

NPARFactory::NPARFactory() = default;
NPARFactory::~NPARFactory() = default;

IMCAlgorithm* NPARFactory::CreateMCAlgorithm(MCSettings& settings, MCVarList& varList) {
    status = MCStatus();
    std::unique_ptr<NPARPlanner> planner;
    try {
        planner = std::make_unique<NPARPlanner>(settings, varList);
    } catch (...) {
        status = MCStatus::Error(planner_codes::kStopRun);
        return nullptr;
    }
    // A status that is neither OK nor an error is kept, and the planner is still returned.
    if (!planner->GetStatus().IsOK()) status = planner->GetStatus();
    if (status.IsError()) return nullptr;
    return planner.release();
}

MCStatus NPARFactory::GetStatus() { return status; }

std::vector<MCStatus> NPARFactory::GetWarnings() { return NPARWarning::Instance().List(); }
