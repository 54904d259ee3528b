#include "host/cli/FieldOverrides.h"

#include <algorithm>

#include "host/cli/HostError.h"

namespace {

std::vector<std::string> ColumnNames(const DataModel& model) {
    std::vector<std::string> names;
    for (const FieldDefinition& field : model.fields) names.push_back(field.name);
    return names;
}

FieldDefinition& RequireColumn(DataModel& model, const std::string& name, const std::string& option, const std::string& dataFile) {
    FieldDefinition* field = model.Find(name);
    if (field == nullptr) {
        throw InputError(option + ": field " + Quoted(name) + " is not a column of " + dataFile + " (columns: " +
                         ListNames(ColumnNames(model)) + ")");
    }
    return *field;
}

}  // namespace

std::string ListNames(const std::vector<std::string>& names, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < limit; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > limit) text += ", ...";
    return text;
}

void ApplyFieldOverrides(DataModel& model, const FieldOverrides& overrides, const std::string& dataFile) {
    for (const std::string& name : overrides.ordinal) {
        if (std::find(overrides.nominal.begin(), overrides.nominal.end(), name) != overrides.nominal.end()) {
            throw InputError("field " + Quoted(name) + " is given to both --ordinal and --nominal");
        }
        RequireColumn(model, name, "--ordinal", dataFile).level = Level::Ordinal;
    }
    for (const std::string& name : overrides.nominal) RequireColumn(model, name, "--nominal", dataFile).level = Level::Nominal;
    if (!overrides.weight.empty()) model.weightField = RequireColumn(model, overrides.weight, "--weight", dataFile).name;
}
