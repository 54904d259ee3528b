#include "host/input/FieldResolver.h"

#include <cmath>

#include "cfapi/cf_api.h"
#include "host/input/CategoryCoding.h"
#include "host/cli/HostError.h"
#include "host/input/ValueText.h"

namespace {

[[noreturn]] void FailCell(const CsvTable& table, std::size_t column, std::size_t row, const FieldDefinition& definition) {
    throw InputError(SourcePosition{table.fileName, table.rowLines[row], 0},
                     "field " + Quoted(definition.name) + " holds " + Quoted(std::string(table.Text(table.columns[column][row]))) +
                         ", which is not " + ExpectedForm(definition.storage) + " (the field's storage is " + std::string(StorageName(definition.storage)) + ")");
}

void CheckDefinition(const FieldDefinition& definition, const DataModel& model) {
    const std::string name = Quoted(definition.name);
    if (!IsNumeric(definition.storage) && definition.level == Level::Continuous) {
        throw InputError(definition.declaredAt, "field " + name + " holds text, so it cannot be continuous (make it nominal or ordinal, or give it a numeric storage)");
    }
    if (definition.level == Level::Continuous && !definition.categories.empty()) {
        throw InputError(definition.declaredAt, "field " + name + " lists categories but is continuous (give it level=\"nominal\" or \"ordinal\")");
    }
    if (definition.name == model.weightField && (!IsNumeric(definition.storage) || definition.level != Level::Continuous)) {
        throw InputError(definition.declaredAt, "the frequency weight field " + name + " must be a continuous numeric field, but it is " +
                                              std::string(LevelName(definition.level)) + " with storage " + std::string(StorageName(definition.storage)));
    }
}

std::vector<double> ReadNumbers(const CsvTable& table, std::size_t column, ColumnProfile& profile, const FieldDefinition& definition) {
    const bool plainNumbers = definition.storage == Storage::Integer || definition.storage == Storage::Real;
    if (plainNumbers && profile.numeric && (profile.integral || definition.storage == Storage::Real)) return std::move(profile.numbers);
    const std::vector<CsvCell>& cells = table.columns[column];
    std::vector<double> values(cells.size(), CF_SYSMIS);
    for (std::size_t row = 0; row < cells.size(); ++row) {
        if (cells[row].IsMissing()) continue;
        if (!ParseValue(definition.storage, table.Text(cells[row]), values[row], table.decimal)) FailCell(table, column, row, definition);
    }
    return values;
}

std::vector<double> ReadMissingNumbers(const FieldDefinition& definition) {
    std::vector<double> numbers;
    for (const DeclaredValue& declared : definition.missing) numbers.push_back(DeclaredNumber(definition, declared, "user-missing value"));
    return numbers;
}

ResolvedField ResolveField(const CsvTable& table, std::size_t column, ColumnProfile& profile, const FieldDefinition& definition) {
    ResolvedField field;
    field.name = definition.name;
    field.label = definition.label;
    field.level = definition.level;
    field.storage = definition.storage;
    if (field.Numeric()) {
        field.values = ReadNumbers(table, column, profile, definition);
        field.missingNumbers = ReadMissingNumbers(definition);
        if (field.Categorical()) CodeNumericField(field, definition, table);
    } else {
        for (const DeclaredValue& declared : definition.missing) field.missingTexts.push_back(declared.text);
        CodeTextField(field, definition, table, column);
    }
    return field;
}

}  // namespace

ResolvedData ResolveFields(const CsvTable& table, std::vector<ColumnProfile>& profiles, const DataModel& model) {
    ResolvedData data;
    data.fileName = table.fileName;
    data.weightField = model.weightField;
    data.rowLines = table.rowLines;
    for (std::size_t c = 0; c < model.fields.size(); ++c) {
        CheckDefinition(model.fields[c], model);
        data.fields.push_back(ResolveField(table, c, profiles[c], model.fields[c]));
    }
    return data;
}
