/*
 * Collects the analysis field names from three list settings in a fixed order, dropping repeats,
 * and appends the group field when independent-samples fields exist. Each name is then checked
 * against the host's variables. CheckWeightField separately rejects a frequency-weight variable
 * that is also an analysis field.
 */
#include "AnalysisFields.h"

#include <algorithm>

namespace {

constexpr int32_t kWeightIsAnalysisField = 220008;
constexpr int32_t kNoGroupField = 220009;
constexpr int32_t kNoAnalysisField = 220010;
constexpr int32_t kUnknownField = 220011;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void MergeNames(const MCSettings& model, const char* key, std::vector<std::string>& names) {
    std::vector<std::string> listed;
    model.GetSettingValByName(key, listed);
    for (auto& name : listed) {
        // The first occurrence keeps its place; a field listed under both oneSampleVariables and
        // relatedVariables appears once, at its first position.
        if (!Contains(names, name)) names.push_back(std::move(name));
    }
}

MCStatus CollectNames(const MCSettings& model, const MCVarList& vars, AnalysisFields& out) {
    for (const char* key : {"oneSampleVariables", "relatedVariables", "independentVariables"}) {
        MergeNames(model, key, out.names);
    }
    std::vector<std::string> independent;
    std::vector<std::string> group;
    model.GetSettingValByName("groupVariable", group);
    if (model.GetSettingValByName("independentVariables", independent) && !independent.empty()) {
        if (group.empty()) return MCStatus::Error(kNoGroupField);
        // The group field is appended after all merged names, so it comes last in `names`.
        out.names.push_back(group.front());
        out.groupField = group.front();
    }
    // This check runs after the group field is appended, so a group field alone passes.
    if (out.names.empty()) return MCStatus::Error(kNoAnalysisField);
    for (const auto& name : out.names) {
        // Stops at the first name the host does not know and records it in missingField.
        if (vars.FindVariable(name) < 0) {
            out.missingField = name;
            return MCStatus::Error(kUnknownField);
        }
    }
    return MCStatus();
}

}  // namespace

MCStatus CollectAnalysisFields(const MCSettings& model, const MCVarList& vars, AnalysisFields& out) {
    // `out` is reset first, so values from an earlier call cannot remain.
    out = AnalysisFields();
    MCStatus status = CollectNames(model, vars, out);
    model.GetSettingValByName("caseIDField", out.caseIdField);
    return status;
}

MCStatus CheckWeightField(const MCVarList& vars, const std::vector<std::string>& names) {
    const IMCVariable* weight = vars.GetFreqWeightVariable();
    if (weight != nullptr && Contains(names, weight->GetName())) return MCStatus::Error(kWeightIsAnalysisField);
    return MCStatus();
}
