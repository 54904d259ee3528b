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
    bool read = true;                // false: a column the analysis does not need, never looked at
    bool numeric = true;
    bool integral = true;
    bool mixed = false;              // numbers first, then a text cell
    std::uint64_t firstTextRow = 0;  // valid when !numeric
    // The distinct values of a numeric column while there are few of them (kFewValues at most);
    // `manyValues` once there are more.
    std::vector<double> fewValues;
    bool manyValues = false;
};

inline constexpr std::size_t kFewValues = 10;

ColumnProfile ProfileColumn(const CsvTable& table, std::size_t column);
std::vector<ColumnProfile> ProfileColumns(const CsvTable& table);

DataModel InferModel(const CsvTable& table, const std::vector<ColumnProfile>& profiles);

// Notes for columns read as text although they hold numbers: the few texts that made them text
// (likely missing-value markers, with the --na-values that would make them so), or else the
// first text cell (likely a typo in the data).
std::vector<std::string> InferenceNotes(const CsvTable& table, const std::vector<ColumnProfile>& profiles, const DataModel& model);
