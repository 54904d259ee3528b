#include "host/input/ModelInference.h"

#include <cmath>

#include "cfapi/cf_api.h"
#include "host/input/NumberText.h"

namespace {

// Whole numbers beyond 2^53 are not exact in a double; they are not counted as integers.
bool IsIntegral(double value) { return value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0; }

}  // namespace

ColumnProfile ProfileColumn(const CsvTable& table, std::size_t column) {
    ColumnProfile profile;
    const std::vector<CsvCell>& cells = table.columns[column];
    profile.numbers.resize(cells.size());
    bool sawNumber = false;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        double value = CF_SYSMIS;
        if (!cells[row].IsMissing()) {
            if (!ParseNumber(table.Text(cells[row]), value)) {
                profile.numeric = false;
                profile.integral = false;
                profile.mixed = sawNumber;
                profile.firstTextRow = row;
                profile.numbers = {};
                return profile;
            }
            sawNumber = true;
            profile.integral = profile.integral && IsIntegral(value);
        }
        profile.numbers[row] = value;
    }
    return profile;
}

std::vector<ColumnProfile> ProfileColumns(const CsvTable& table) {
    std::vector<ColumnProfile> profiles;
    profiles.reserve(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) profiles.push_back(ProfileColumn(table, c));
    return profiles;
}

DataModel InferModel(const CsvTable& table, const std::vector<ColumnProfile>& profiles) {
    DataModel model;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        FieldDefinition field;
        field.name = table.names[c];
        if (profiles[c].numeric) {
            field.level = Level::Continuous;
            field.storage = profiles[c].integral ? Storage::Integer : Storage::Real;
        } else {
            field.level = Level::Nominal;
            field.storage = Storage::String;
        }
        model.fields.push_back(std::move(field));
    }
    return model;
}

std::vector<std::string> InferenceNotes(const CsvTable& table, const std::vector<ColumnProfile>& profiles, const DataModel& model) {
    std::vector<std::string> notes;
    for (std::size_t c = 0; c < profiles.size(); ++c) {
        if (!profiles[c].mixed || IsNumeric(model.fields[c].storage)) continue;
        const std::uint64_t row = profiles[c].firstTextRow;
        notes.push_back(FormatPosition({table.fileName, table.rowLines[row], 0}) + "column " + Quoted(table.names[c]) +
                        " holds numbers but also the text " + Quoted(std::string(table.Text(table.columns[c][row]))) +
                        ", so it is read as a nominal text field");
    }
    return notes;
}
