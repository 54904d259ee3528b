/*
 * Converts each CSV column into a resolved field according to the final data model, throwing
 * InputError at the first bad spec, cell or declared missing value. ResolveFields walks
 * model.fields in column order. For each field, CheckSpec rejects impossible level and storage
 * pairs. ResolveField then either reads numbers and numeric missing values (coding categorical
 * ones), or codes a text field and keeps its missing values as text. Numeric columns whose profile
 * already parsed them in a fitting form take over the profile's numbers instead of parsing again.
 */
#include "host/FieldResolver.h"

#include <cmath>

#include "cfapi/cf_api.h"
#include "host/CategoryCoding.h"
#include "host/HostError.h"
#include "host/ValueText.h"

namespace {

// The error points at the cell's file line through rowLines[row], with position 0, and quotes the
// raw cell text next to the form the storage expects.
[[noreturn]] void FailCell(const CsvTable& table, std::size_t column, std::size_t row, const FieldSpec& spec) {
    throw InputError(SourcePosition{table.fileName, table.rowLines[row], 0},
                     "field " + Quoted(spec.name) + " holds " + Quoted(std::string(table.Text(table.columns[column][row]))) +
                         ", which is not " + ExpectedForm(spec.storage) + " (the field's storage is " + std::string(StorageName(spec.storage)) + ")");
}

// Checks run in this order, so a text field declared continuous and listing categories reports the
// storage problem first. The weight field must be numeric and continuous.
void CheckSpec(const FieldSpec& spec, const DataModel& model) {
    const std::string name = Quoted(spec.name);
    if (!IsNumeric(spec.storage) && spec.level == Level::Continuous) {
        throw InputError(spec.declaredAt, "field " + name + " holds text, so it cannot be continuous (make it nominal or ordinal, or give it a numeric storage)");
    }
    if (spec.level == Level::Continuous && !spec.categories.empty()) {
        throw InputError(spec.declaredAt, "field " + name + " lists categories but is continuous (give it level=\"nominal\" or \"ordinal\")");
    }
    if (spec.name == model.weightField && (!IsNumeric(spec.storage) || spec.level != Level::Continuous)) {
        throw InputError(spec.declaredAt, "the frequency weight field " + name + " must be a continuous numeric field, but it is " +
                                              std::string(LevelName(spec.level)) + " with storage " + std::string(StorageName(spec.storage)));
    }
}

std::vector<double> ReadNumbers(const CsvTable& table, std::size_t column, ColumnProfile& profile, const FieldSpec& spec) {
    const bool plainNumbers = spec.storage == Storage::Integer || spec.storage == Storage::Real;
    // The profile's numbers are reused only for Integer or Real storage, when the profile is
    // numeric and either integral or the storage is Real. Any other case parses cell by cell under
    // the storage. std::move leaves profile.numbers moved-from, so a set of profiles serves only
    // one resolution.
    if (plainNumbers && profile.numeric && (profile.integral || spec.storage == Storage::Real)) return std::move(profile.numbers);
    const std::vector<CsvCell>& cells = table.columns[column];
    // Missing cells stay CF_SYSMIS. The first cell that fails to parse throws, so no partly read
    // column is returned.
    std::vector<double> values(cells.size(), CF_SYSMIS);
    for (std::size_t row = 0; row < cells.size(); ++row) {
        if (cells[row].IsMissing()) continue;
        if (!ParseValue(spec.storage, table.Text(cells[row]), values[row])) FailCell(table, column, row, spec);
    }
    return values;
}

// Each declared user-missing value must parse under the field's own storage. The error points at
// where it was declared, not at a data row.
std::vector<double> ReadMissingNumbers(const FieldSpec& spec) {
    std::vector<double> numbers;
    for (const DeclaredValue& declared : spec.missing) {
        double value = 0;
        if (!ParseValue(spec.storage, declared.text, value)) {
            throw InputError(declared.where, "user-missing value " + Quoted(declared.text) + " of field " + Quoted(spec.name) + " is not " + ExpectedForm(spec.storage));
        }
        numbers.push_back(value);
    }
    return numbers;
}

ResolvedField ResolveField(const CsvTable& table, std::size_t column, ColumnProfile& profile, const FieldSpec& spec) {
    ResolvedField field;
    field.name = spec.name;
    field.label = spec.label;
    field.level = spec.level;
    field.storage = spec.storage;
    // Numeric fields keep numbers and numeric missing values, and categorical ones also get codes.
    // Text fields keep their missing values as raw text for CodeTextField.
    if (field.Numeric()) {
        field.values = ReadNumbers(table, column, profile, spec);
        field.missingNumbers = ReadMissingNumbers(spec);
        if (field.Categorical()) CodeNumericField(field, spec, table);
    } else {
        for (const DeclaredValue& declared : spec.missing) field.missingTexts.push_back(declared.text);
        CodeTextField(field, spec, table, column);
    }
    return field;
}

}  // namespace

// Column c of the table and profiles[c] are indexed by model position, so model.fields must line
// up with the table's columns. Fields are checked and resolved one at a time, so an error in a
// later spec is raised only after earlier columns were read.
ResolvedData ResolveFields(const CsvTable& table, std::vector<ColumnProfile>& profiles, const DataModel& model) {
    ResolvedData data;
    data.fileName = table.fileName;
    data.weightField = model.weightField;
    data.rowLines = table.rowLines;
    for (std::size_t c = 0; c < model.fields.size(); ++c) {
        CheckSpec(model.fields[c], model);
        data.fields.push_back(ResolveField(table, c, profiles[c], model.fields[c]));
    }
    return data;
}
