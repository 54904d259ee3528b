/*
 * Turns each kept CSV column into a ResolvedField by the final field definition. Every definition
 * is first checked for consistent level, storage and weight role. Numeric fields take the table's
 * numbers when the profile shows they need no reparsing; otherwise the cells are reread as texts
 * and converted by storage. Categorical and text fields are then coded by CategoryCoding. Each
 * column's table copy is dropped once its field is built.
 */
#include "host/input/FieldResolver.h"

#include <cmath>

#include "cfapi/cf_api.h"
#include "host/input/CategoryCoding.h"
#include "host/cli/HostError.h"
#include "host/input/ValueText.h"
#include "algcore/NumberText.h"

namespace {

[[noreturn]] void FailCell(const CsvTable& table, std::size_t column, std::size_t row, const FieldDefinition& definition) {
    // The error points at the record's line, with column 0, and quotes the cell through
    // table.Text, so the column must hold texts.
    throw InputError(SourcePosition{table.fileName, table.rowLines.Line(row), 0},
                     "field " + Quoted(definition.name) + " holds " + Quoted(std::string(table.Text(column, row))) +
                         ", which is not " + ExpectedForm(definition.storage) + " (the field's storage is " + std::string(StorageName(definition.storage)) + ")");
}

void CheckDefinition(const FieldDefinition& definition, const DataModel& model) {
    const std::string name = Quoted(definition.name);
    // Text storage cannot be continuous.
    if (!IsNumeric(definition.storage) && definition.level == Level::Continuous) {
        throw InputError(definition.declaredAt, "field " + name + " holds text, so it cannot be continuous (make it nominal or ordinal, or give it a numeric storage)");
    }
    // A category list needs a nominal or ordinal level.
    if (definition.level == Level::Continuous && !definition.categories.empty()) {
        throw InputError(definition.declaredAt, "field " + name + " lists categories but is continuous (give it level=\"nominal\" or \"ordinal\")");
    }
    // The weight field must be continuous and numeric.
    if (definition.name == model.weightField && (!IsNumeric(definition.storage) || definition.level != Level::Continuous)) {
        throw InputError(definition.declaredAt, "the frequency weight field " + name + " must be a continuous numeric field, but it is " +
                                              std::string(LevelName(definition.level)) + " with storage " + std::string(StorageName(definition.storage)));
    }
}

// The values of a column held as texts, each distinct text read once by the field's storage.
std::vector<double> ReadTextValues(const CsvTable& table, std::size_t column, const FieldDefinition& definition,
                                   bool (*read)(Storage, std::string_view, double&, char)) {
    // Each distinct text is converted once, so the cost follows the dictionary size, not the row
    // count. Missing cells (code −1) stay CF_SYSMIS, and the first bad cell in record order raises
    // the error.
    const CsvColumn& cells = table.columns[column];
    std::vector<double> byText(cells.texts.Size());
    std::vector<char> good(cells.texts.Size());
    for (std::size_t id = 0; id < byText.size(); ++id) good[id] = read(definition.storage, cells.texts.Text(static_cast<std::int32_t>(id)), byText[id], table.decimal);
    std::vector<double> values(cells.codes.size(), CF_SYSMIS);
    for (std::size_t row = 0; row < values.size(); ++row) {
        const std::int32_t code = cells.codes[row];
        if (code < 0) continue;
        if (!good[static_cast<std::size_t>(code)]) FailCell(table, column, row, definition);
        values[row] = byText[static_cast<std::size_t>(code)];
    }
    return values;
}

bool ReadPlainNumber(Storage, std::string_view text, double& value, char decimal) { return ParseNumber(text, value, decimal); }

void ReadNumbers(ResolvedField& field, CsvTable& table, std::size_t column, const ColumnProfile& profile, const FieldDefinition& definition) {
    const bool plainNumbers = definition.storage == Storage::Integer || definition.storage == Storage::Real;
    CsvColumn& cells = table.columns[column];
    // Fast path: integer or real storage, all cells numbers, and whole numbers unless storage is
    // real. An integer field holding 2.5 falls through to ParseValue, which judges the texts by
    // storage.
    if (plainNumbers && profile.numeric && (profile.integral || definition.storage == Storage::Real)) {
        if (cells.kind == ColumnKind::Numbers) {
            // Moving empties the column's vectors; a second half stays in moreValues rather than
            // being joined.
            field.values = std::move(cells.numbers);
            field.moreValues = std::move(cells.moreNumbers);
            return;
        }
        // The column was kept as texts but holds plain numbers; each text is read with the table's
        // decimal mark.
        field.values = ReadTextValues(table, column, definition, &ReadPlainNumber);
        return;
    }
    // The storage reads the texts themselves (and an error shows the cell as written).
    ReadColumnsAsTexts(table, {column});
    field.values = ReadTextValues(table, column, definition, &ParseValue);
}

std::vector<double> ReadMissingNumbers(const FieldDefinition& definition) {
    std::vector<double> numbers;
    for (const DeclaredValue& declared : definition.missing) numbers.push_back(DeclaredNumber(definition, declared, "user-missing value"));
    return numbers;
}

ResolvedField ResolveField(CsvTable& table, std::size_t column, const ColumnProfile& profile, const FieldDefinition& definition) {
    ResolvedField field;
    field.name = definition.name;
    field.label = definition.label;
    field.level = definition.level;
    field.storage = definition.storage;
    if (field.Numeric()) {
        ReadNumbers(field, table, column, profile, definition);
        field.missingNumbers = ReadMissingNumbers(definition);
        if (field.Categorical()) CodeNumericField(field, definition, table);
    } else {
        // Text fields keep user-missing values as written.
        for (const DeclaredValue& declared : definition.missing) field.missingTexts.push_back(declared.text);
        ReadColumnsAsTexts(table, {column});
        CodeTextField(field, definition, table, column);
    }
    return field;
}

}  // namespace

ResolvedData ResolveFields(CsvTable& table, const std::vector<ColumnProfile>& profiles, const DataModel& model) {
    ResolvedData data;
    data.fileName = table.fileName;
    data.weightField = model.weightField;
    data.rowLines = table.rowLines;
    data.columnNames = table.names;
    // model.fields, table.columns and profiles share one index per column. Every definition is
    // checked, even for columns never read, and unread columns produce no field.
    for (std::size_t c = 0; c < model.fields.size(); ++c) {
        CheckDefinition(model.fields[c], model);
        if (table.columns[c].kind == ColumnKind::Unread) continue;
        data.fields.push_back(ResolveField(table, c, profiles[c], model.fields[c]));
        // Freed after each field, so at most one column is held twice at a time.
        table.columns[c] = CsvColumn{};  // read into the field: let go of the table's copy
    }
    return data;
}
