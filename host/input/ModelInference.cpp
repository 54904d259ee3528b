/*
 * Profiles each CSV column once and turns the profiles into an inferred data model and into notes
 * about text columns that hold numbers. For a number column, ProfileColumns records whether every
 * value is whole and keeps up to kFewValues distinct values. A text column counts as numeric only
 * when every non-missing text parses as a number. InferModel reads only the numeric and integral
 * flags. InferenceNotes combines profiles, the model's storages and a fresh scan of the texts to
 * choose which columns get a note. Profiles must line up by index with the table's columns and
 * names.
 */
#include "host/input/ModelInference.h"

#include <algorithm>
#include <cmath>

#include "cfapi/cf_api.h"
#include "algcore/NumberText.h"

namespace {

// Whole numbers beyond 2^53 are not exact in a double; they are not counted as integers.
bool IsIntegral(double value) { return value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0; }

// Keeps distinct values in first-seen order. At the eleventh distinct value (kFewValues is 10) it
// sets manyValues and empties the list, so a profile holds either at most ten values or none with
// manyValues set. The linear search is bounded by those ten.
void NoteValue(ColumnProfile& profile, double value) {
    if (std::find(profile.fewValues.begin(), profile.fewValues.end(), value) != profile.fewValues.end()) return;
    if (profile.fewValues.size() == kFewValues) {
        profile.manyValues = true;
        profile.fewValues = {};
        return;
    }
    profile.fewValues.push_back(value);
}

// A text column's distinct texts read as numbers: whether each is one, and its value.
struct TextNumbers {
    std::vector<char> isNumber;
    std::vector<double> values;
};

// Parses each distinct text once, indexed by its dictionary id, so per-row loops look a cell's
// number up by its code instead of reparsing it.
TextNumbers ReadTextNumbers(const CsvTable& table, std::size_t column) {
    const TextDictionary& texts = table.columns[column].texts;
    TextNumbers numbers{std::vector<char>(texts.Size()), std::vector<double>(texts.Size())};
    for (std::size_t id = 0; id < texts.Size(); ++id) {
        numbers.isNumber[id] = ParseNumber(texts.Text(static_cast<std::int32_t>(id)), numbers.values[id], table.decimal);
    }
    return numbers;
}

// The distinct texts of a column that are no numbers, while there are at most `limit`; the
// count of number cells; the row of the first text.
struct TextCells {
    std::vector<std::string_view> texts;
    bool more = false;
    std::size_t numbers = 0;
    std::size_t firstRow = 0;
};

// Walks rows in file order, skipping negative codes (missing cells) and counting number cells.
// With limit 3, texts "NA", "-", "?" are kept, and a fourth distinct text sets `more` and stops
// the loop. `numbers` then counts only cells before that row.
TextCells CollectTexts(const CsvTable& table, std::size_t column, std::size_t limit) {
    TextCells found;
    const CsvColumn& cells = table.columns[column];
    const TextNumbers numbers = ReadTextNumbers(table, column);
    for (std::size_t row = 0; row < cells.codes.size() && !found.more; ++row) {
        const std::int32_t code = cells.codes[row];
        if (code < 0) continue;
        if (numbers.isNumber[static_cast<std::size_t>(code)]) {
            ++found.numbers;
            continue;
        }
        const std::string_view text = cells.texts.Text(code);
        if (found.texts.empty()) found.firstRow = row;
        if (std::find(found.texts.begin(), found.texts.end(), text) != found.texts.end()) continue;
        if (found.texts.size() == limit) found.more = true;
        else found.texts.push_back(text);
    }
    return found;
}

void NoteNumber(ColumnProfile& profile, double value) {
    profile.integral = profile.integral && IsIntegral(value);
    if (!profile.manyValues) NoteValue(profile, value);
}

// CF_SYSMIS cells are missing and skipped; numbers then moreNumbers are visited in that order.
ColumnProfile ProfileNumbers(const CsvColumn& column) {
    ColumnProfile profile;
    for (const std::vector<double>* numbers : {&column.numbers, &column.moreNumbers}) {
        for (const double value : *numbers) {
            if (value != CF_SYSMIS) NoteNumber(profile, value);
            // Neither whole nor few: no later value can change the profile.
            if (!profile.integral && profile.manyValues) return profile;
        }
    }
    return profile;
}

// A text column is numeric when every text reads as a number (its storage asked for texts); else
// it tells where the first text is and whether numbers came before it.
ColumnProfile ProfileTexts(const CsvTable& table, std::size_t column) {
    ColumnProfile profile;
    const TextNumbers numbers = ReadTextNumbers(table, column);
    const std::vector<std::int32_t>& codes = table.columns[column].codes;
    bool sawNumber = false;
    for (std::size_t row = 0; row < codes.size(); ++row) {
        if (codes[row] < 0) continue;
        if (!numbers.isNumber[static_cast<std::size_t>(codes[row])]) {
            profile.numeric = false;
            profile.integral = false;
            profile.mixed = sawNumber;
            profile.firstTextRow = row;
            return profile;
        }
        sawNumber = true;
    }
    // The distinct values in first-seen order are those of the distinct texts.
    for (const double value : numbers.values) NoteNumber(profile, value);
    return profile;
}

std::string QuotedList(const std::vector<std::string_view>& texts, const char* separator) {
    std::string list;
    for (const std::string_view text : texts) list += (list.empty() ? "" : separator) + Quoted(std::string(text));
    return list;
}

std::string MarkerList(const std::vector<std::string_view>& texts) {
    std::string list;
    // Joins raw texts with commas and no quoting, in the form the --na-values suggestion shows.
    for (const std::string_view text : texts) list += (list.empty() ? "" : ",") + std::string(text);
    return list;
}

}  // namespace

ColumnProfile ProfileColumn(const CsvTable& table, std::size_t column) {
    switch (table.columns[column].kind) {
        case ColumnKind::Numbers: return ProfileNumbers(table.columns[column]);
        case ColumnKind::Texts: return ProfileTexts(table, column);
        case ColumnKind::Unread: break;
    }
    // An unread column keeps the default numeric and integral flags, which InferModel turns into
    // continuous integer storage.
    ColumnProfile unread;
    unread.read = false;
    return unread;
}

std::vector<ColumnProfile> ProfileColumns(const CsvTable& table) {
    std::vector<ColumnProfile> profiles;
    profiles.reserve(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) profiles.push_back(ProfileColumn(table, c));
    return profiles;
}

// Indexes `profiles` by the position in table.names, so there must be a profile for every name.
DataModel InferModel(const CsvTable& table, const std::vector<ColumnProfile>& profiles) {
    DataModel model;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        FieldDefinition field;
        field.name = table.names[c];
        if (profiles[c].numeric) {
            field.level = Level::Continuous;
            // Values 1, 2, 3 give Integer storage; a single 1.5 gives Real.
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
        // Columns whose model storage is numeric are skipped even when their profile says text, so
        // a storage set by the model file silences the note.
        if (!profiles[c].read || profiles[c].numeric || IsNumeric(model.fields[c].storage)) continue;
        const TextCells cells = CollectTexts(table, c, kMarkers);
        // Pure text columns, with no number cell before the scan stopped, get no note.
        if (cells.numbers == 0) continue;
        const std::string where = FormatPosition({table.fileName, table.rowLines.Line(cells.firstRow), 0}) + "column " + Quoted(table.names[c]);
        // With more than three distinct texts, a note is written only when numbers came before the
        // first text, and it names that text.
        if (cells.more) {
            if (profiles[c].mixed) notes.push_back(where + " holds numbers but also the text " + Quoted(std::string(cells.texts.front())) + ", so it is read as a nominal text field");
            continue;
        }
        // Picks singular or plural wording. Texts "NA" and "-" give: the texts "NA", "-" … give
        // --na-values "NA,-".
        const bool one = cells.texts.size() == 1;
        notes.push_back(where + " holds numbers but also the text" + (one ? " " : "s ") + QuotedList(cells.texts, ", ") +
                        ", so it is read as a nominal text field; if " + (one ? "it marks" : "they mark") +
                        " missing values, give --na-values " + Quoted(MarkerList(cells.texts)));
    }
    return notes;
}
