#pragma once
// The input fields with their values read by the final data model: numbers for numeric fields,
// category codes for categorical ones. This is what the host prepares records from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/DataModel.h"
#include "host/input/RowLines.h"

struct ResolvedCategory {
    double number = 0;  // numeric fields
    std::string text;   // the value as text (numbers in their shortest form)
    std::string label;
    bool userMissing = false;
};

struct ResolvedField {
    std::string name;
    std::string label;
    Level level = Level::Continuous;
    Storage storage = Storage::Real;
    std::vector<double> values;               // numeric storage: one per row, CF_SYSMIS when missing (of the file's first half when `moreValues` holds the rest)
    std::vector<double> moreValues;           // numeric storage: the rows after those of `values`, as a file read in two halves gave them
    std::vector<std::int32_t> codes;          // categorical: one per row, index into categories, -1 missing
    std::vector<ResolvedCategory> categories; // categorical: in index order
    std::vector<double> missingNumbers;       // user-missing values of a numeric field
    std::vector<std::string> missingTexts;    // user-missing values of a text field

    bool Numeric() const { return IsNumeric(storage); }
    bool Categorical() const { return IsCategorical(level); }
    double Value(std::size_t row) const { return row < values.size() ? values[row] : moreValues[row - values.size()]; }
    // The values from `row` on, up to the end of its half.
    const double* ValuesFrom(std::size_t row) const { return row < values.size() ? values.data() + row : moreValues.data() + (row - values.size()); }
    bool IsSystemMissing(std::size_t row) const;
    bool IsUserMissing(std::size_t row) const;
    bool IsUserMissingValue(double value) const;  // numeric fields
};

struct ResolvedData {
    std::string fileName;
    std::vector<ResolvedField> fields;     // the columns read for the analysis, in column order
    std::vector<std::string> columnNames;  // every column of the file, for messages
    std::string weightField;               // empty when none
    RowLines rowLines;

    std::size_t RowCount() const { return rowLines.Size(); }
    // The first row of the second half when some field's values are held in two halves, else RowCount().
    std::size_t SecondHalf() const;
    const ResolvedField* Find(std::string_view name) const;
    // Lets go of every field's values and codes once the records are prepared from them; the
    // names, levels and categories stay for messages.
    void ReleaseValues();
};
