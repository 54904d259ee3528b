/*
 * Walks the model settings once, in their order, copying the shared keys into the planner and
 * gathering the field names of every other setting into a RequestedFields. CopyShared decides
 * which path each setting takes, and Names reads field names through the settings' own list
 * look-up.
 */
#include "config/SharedSettings.h"

#include <array>

namespace {

// Returns true even when the value is not text, so the key is consumed and never taken as a field
// setting, and the planner then gets nothing for it.
bool CopyText(const MCSetting& setting, const char* key, MCSettings& planner) {
    std::string text;
    if (settings_value::ToText(setting.GetValue(), text)) planner.AddSetting(key, text);
    return true;
}

// Unlike CopyText, this writes the value under the setting's own name.
bool CopyNumber(const MCSetting& setting, MCSettings& planner) {
    double number = 0.0;
    if (settings_value::ToDouble(setting.GetValue(), number)) planner.AddSetting(setting.GetName(), number);
    return true;
}

// Copies the setting when it is a shared key; false when it is not one.
bool CopyShared(const MCSetting& setting, MCSettings& planner) {
    static const std::array<const char*, 3> numbers = {"sigLevel", "ksSimCILevel", "confidenceLevel"};
    const std::string& name = setting.GetName();
    if (name == "missingTreatment") return CopyText(setting, "missingTreatment", planner);
    if (name == "caseIDField") return CopyText(setting, "caseIDVariableName", planner);
    for (const char* key : numbers) {
        if (name == key) return CopyNumber(setting, planner);
    }
    return false;
}

// Reads the value through the settings' own list look-up, so a single name counts as a list.
std::vector<std::string> Names(const MCSetting& setting) {
    MCSettings single;
    single.AddSetting("names", setting.GetValue());
    std::vector<std::string> names;
    single.GetSettingValByName("names", names);
    return names;
}

// Settings with other names are dropped. A later setting of the same name replaces the earlier
// list. For groupVariable only the first name is kept, and an empty list gives an empty group.
void CollectFields(const MCSetting& setting, RequestedFields& fields) {
    const std::string& name = setting.GetName();
    if (name == "oneSampleVariables") fields.oneSample = Names(setting);
    if (name == "relatedVariables") fields.related = Names(setting);
    if (name == "independentVariables") fields.independent = Names(setting);
    if (name == "groupVariable") {
        const auto names = Names(setting);
        fields.group = names.empty() ? std::string() : names.front();
    }
}

}  // namespace

RequestedFields CopySharedSettings(const MCSettings& model, MCSettings& planner) {
    RequestedFields fields;
    for (std::size_t i = 0; i < model.Size(); ++i) {
        const MCSetting& setting = model.GetSettingAt(i);
        if (!CopyShared(setting, planner)) CollectFields(setting, fields);
    }
    return fields;
}
