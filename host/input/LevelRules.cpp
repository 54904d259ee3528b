/*
 * Applies default levels to numeric columns with few values, and writes notes for columns whose
 * level may be wrong. Both steps skip fields whose level the model file or the command line
 * already fixes. ApplyDefaultLevels must run before LevelNotes, because the notes read the
 * resulting level.
 */
#include "host/input/LevelRules.h"

#include <algorithm>

#include "algcore/NumberText.h"

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The model file or the command line already says what the field is.
bool LevelChosen(const FieldDefinition& field, const DataModel& model, const FieldOverrides& overrides) {
    // The weight field counts whether it comes from the model or from an override. A field on any
    // of the level lists counts as chosen.
    return field.levelDeclared || field.name == model.weightField || field.name == overrides.weight ||
           Contains(overrides.ordinal, field.name) || Contains(overrides.nominal, field.name) || Contains(overrides.continuous, field.name);
}

// A flag is a numeric column with exactly two distinct values and not many values.
bool IsFlag(const ColumnProfile& profile) { return profile.numeric && !profile.manyValues && profile.fewValues.size() == 2; }

// Sorted, then joined with "and" before the last item: {3, 1, 2} gives "1, 2 and 3", and {1, 0}
// gives "0 and 1".
std::string ValueList(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::string list;
    for (std::size_t i = 0; i < values.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == values.size() ? " and " : ", ") + NumberToText(values[i]);
    }
    return list;
}

}  // namespace

void ApplyDefaultLevels(DataModel& model, const std::vector<ColumnProfile>& profiles, const FieldOverrides& overrides) {
    for (std::size_t c = 0; c < model.fields.size(); ++c) {
        FieldDefinition& field = model.fields[c];
        // Only unchosen flags change level; every other field keeps its inferred or declared
        // level.
        if (IsFlag(profiles[c]) && !LevelChosen(field, model, overrides)) field.level = Level::Nominal;
    }
}

std::vector<std::string> LevelNotes(const DataModel& model, const std::vector<ColumnProfile>& profiles, const FieldOverrides& overrides,
                                    const std::vector<std::string>& analysed) {
    std::vector<std::string> notes;
    for (std::size_t c = 0; c < model.fields.size(); ++c) {
        const FieldDefinition& field = model.fields[c];
        const ColumnProfile& profile = profiles[c];
        // An empty analysed list means every column is considered.
        if (!analysed.empty() && !Contains(analysed, field.name)) continue;
        // Notes cover only read numeric columns with few values whose level nobody chose.
        if (!profile.read || LevelChosen(field, model, overrides) || !profile.numeric || profile.manyValues) continue;
        const std::string name = Quoted(field.name);
        if (IsFlag(profile)) {
            notes.push_back("column " + name + " holds two values only (" + ValueList(profile.fewValues) +
                            "), so it is read as nominal; give --continuous " + field.name + " to analyse it as a number");
        } else if (profile.integral && profile.fewValues.size() > 2 && field.level == Level::Continuous) {
            notes.push_back("column " + name + " holds only " + std::to_string(profile.fewValues.size()) + " distinct whole numbers (" +
                            ValueList(profile.fewValues) + "); if they are categories, give --nominal " + field.name +
                            " (or --ordinal " + field.name + " when they are ordered)");
        }
    }
    return notes;
}
