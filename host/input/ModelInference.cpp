#include "host/input/ModelInference.h"

#include <algorithm>
#include <cmath>

#include "cfapi/cf_api.h"
#include "algcore/NumberText.h"

namespace {

// Whole numbers beyond 2^53 are not exact in a double; they are not counted as integers.
bool IsIntegral(double value) { return value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0; }

void NoteValue(ColumnProfile& profile, double value) {
    if (std::find(profile.fewValues.begin(), profile.fewValues.end(), value) != profile.fewValues.end()) return;
    if (profile.fewValues.size() == kFewValues) {
        profile.manyValues = true;
        profile.fewValues = {};
        return;
    }
    profile.fewValues.push_back(value);
}

// The distinct texts of a column that are no numbers, while there are at most `limit`; the
// count of number cells; the row of the first text.
struct TextCells {
    std::vector<std::string_view> texts;
    bool more = false;
    std::size_t numbers = 0;
    std::size_t firstRow = 0;
};

TextCells CollectTexts(const CsvTable& table, std::size_t column, std::size_t limit) {
    TextCells found;
    const std::vector<CsvCell>& cells = table.columns[column];
    for (std::size_t row = 0; row < cells.size() && !found.more; ++row) {
        if (cells[row].IsMissing()) continue;
        const std::string_view text = table.Text(cells[row]);
        double value = 0;
        if (ParseNumber(text, value, table.decimal)) {
            ++found.numbers;
            continue;
        }
        if (found.texts.empty()) found.firstRow = row;
        if (std::find(found.texts.begin(), found.texts.end(), text) != found.texts.end()) continue;
        if (found.texts.size() == limit) found.more = true;
        else found.texts.push_back(text);
    }
    return found;
}

std::string QuotedList(const std::vector<std::string_view>& texts, const char* separator) {
    std::string list;
    for (const std::string_view text : texts) list += (list.empty() ? "" : separator) + Quoted(std::string(text));
    return list;
}

std::string MarkerList(const std::vector<std::string_view>& texts) {
    std::string list;
    for (const std::string_view text : texts) list += (list.empty() ? "" : ",") + std::string(text);
    return list;
}

}  // namespace

ColumnProfile ProfileColumn(const CsvTable& table, std::size_t column) {
    ColumnProfile profile;
    const std::vector<CsvCell>& cells = table.columns[column];
    profile.numbers.resize(cells.size());
    bool sawNumber = false;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        double value = CF_SYSMIS;
        if (!cells[row].IsMissing()) {
            if (!ParseNumber(table.Text(cells[row]), value, table.decimal)) {
                profile.numeric = false;
                profile.integral = false;
                profile.mixed = sawNumber;
                profile.firstTextRow = row;
                profile.numbers = {};
                return profile;
            }
            sawNumber = true;
            profile.integral = profile.integral && IsIntegral(value);
            if (!profile.manyValues) NoteValue(profile, value);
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
    // So few distinct texts among numbers look like missing-value markers.
    constexpr std::size_t kMarkers = 3;
    for (std::size_t c = 0; c < profiles.size(); ++c) {
        if (profiles[c].numeric || IsNumeric(model.fields[c].storage)) continue;
        const TextCells cells = CollectTexts(table, c, kMarkers);
        if (cells.numbers == 0) continue;
        const std::string where = FormatPosition({table.fileName, table.rowLines[cells.firstRow], 0}) + "column " + Quoted(table.names[c]);
        if (cells.more) {
            if (profiles[c].mixed) notes.push_back(where + " holds numbers but also the text " + Quoted(std::string(cells.texts.front())) + ", so it is read as a nominal text field");
            continue;
        }
        const bool one = cells.texts.size() == 1;
        notes.push_back(where + " holds numbers but also the text" + (one ? " " : "s ") + QuotedList(cells.texts, ", ") +
                        ", so it is read as a nominal text field; if " + (one ? "it marks" : "they mark") +
                        " missing values, give --na-values " + Quoted(MarkerList(cells.texts)));
    }
    return notes;
}
