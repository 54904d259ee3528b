/*
 * Applies the command line's level and weight choices to a data model after checking them. Names
 * given to two levels are refused first; then each name must be a column found through
 * DataModel::Find before its level is set. Errors list the file's columns through NotAColumn and
 * ListNames.
 */
#include "host/cli/FieldOverrides.h"

#include <algorithm>

#include "host/cli/HostError.h"

namespace {

std::vector<std::string> ColumnNames(const DataModel& model) {
    std::vector<std::string> names;
    for (const FieldDefinition& field : model.fields) names.push_back(field.name);
    return names;
}

// Returns a reference into the model so the caller can set the level or read the stored name.
FieldDefinition& RequireColumn(DataModel& model, const std::string& name, const std::string& option, const std::string& dataFile) {
    FieldDefinition* field = model.Find(name);
    if (field == nullptr) {
        throw InputError(option + ": " + NotAColumn(name, dataFile, ColumnNames(model)));
    }
    return *field;
}

}  // namespace

std::string NotAColumn(const std::string& name, const std::string& dataFile, const std::vector<std::string>& columns) {
    return "field " + Quoted(name) + " is not a column of " + dataFile + " (columns: " + ListNames(columns) + ")";
}

// Stops after limit names and marks the rest with "...": with limit 2, {a,b,c} gives "a, b, ...".
// An empty list gives empty text.
std::string ListNames(const std::vector<std::string>& names, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < limit; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > limit) text += ", ...";
    return text;
}

void ApplyFieldOverrides(DataModel& model, const FieldOverrides& overrides, const std::string& dataFile) {
    const struct {
        const char* option;
        const std::vector<std::string>& names;
        Level level;
    } levels[] = {{"--ordinal", overrides.ordinal, Level::Ordinal}, {"--nominal", overrides.nominal, Level::Nominal}, {"--continuous", overrides.continuous, Level::Continuous}};
    // Each unordered pair of levels is compared once; the address check skips a level against
    // itself and pairs already compared.
    for (const auto& first : levels) {
        for (const auto& second : levels) {
            if (&second <= &first) continue;
            for (const std::string& name : first.names) {
                if (std::find(second.names.begin(), second.names.end(), name) != second.names.end()) {
                    throw InputError("field " + Quoted(name) + " is given to both " + first.option + " and " + second.option);
                }
            }
        }
    }
    // All level conflicts are checked before any field changes. An unknown name still throws after
    // the names before it were applied.
    for (const auto& entry : levels) {
        for (const std::string& name : entry.names) RequireColumn(model, name, entry.option, dataFile).level = entry.level;
    }
    // The weight is stored as the column's name as the model holds it.
    if (!overrides.weight.empty()) model.weightField = RequireColumn(model, overrides.weight, "--weight", dataFile).name;
}
