#pragma once
// Infers each column's measurement level and storage from its cells: a column whose non-missing
// cells are all numbers is continuous (integer storage when all are whole numbers, else real);
// any other column is a nominal string field.

#include <cstdint>
#include <string>
#include <vector>

#include "host/input/CsvTable.h"
#include "host/input/DataModel.h"

struct ColumnProfile {
    bool numeric = true;
    bool integral = true;
    bool mixed = false;              // numbers first, then a text cell
    std::uint64_t firstTextRow = 0;  // valid when !numeric
    std::vector<double> numbers;     // the parsed values (missing as the system-missing value) when numeric
};

ColumnProfile ProfileColumn(const CsvTable& table, std::size_t column);
std::vector<ColumnProfile> ProfileColumns(const CsvTable& table);

DataModel InferModel(const CsvTable& table, const std::vector<ColumnProfile>& profiles);

// Notes for columns read as text that began with numbers (likely a typo in the data), naming
// the first text cell.
std::vector<std::string> InferenceNotes(const CsvTable& table, const std::vector<ColumnProfile>& profiles, const DataModel& model);
