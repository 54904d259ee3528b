// The model settings every family shares: the keys copied to the planner and the fields.
#pragma once

#include <string>
#include <vector>

#include "algcore/MCSettings.h"

struct RequestedFields {
    std::vector<std::string> oneSample;
    std::vector<std::string> related;
    std::vector<std::string> independent;
    std::string group;  // empty when there is none
};

// Copies "missingTreatment", "sigLevel", "ksSimCILevel", "confidenceLevel" and "caseIDField"
// (as "caseIDVariableName") into the planner settings in document order, and collects the
// families' fields and the group field.
RequestedFields CopySharedSettings(const MCSettings& model, MCSettings& planner);
