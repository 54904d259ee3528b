#pragma once
// The command line's changes to the data model: --ordinal, --nominal, --continuous and --weight. They apply
// after the model file, so the command line wins.

#include <string>
#include <vector>

#include "host/input/DataModel.h"

struct FieldOverrides {
    std::vector<std::string> ordinal;
    std::vector<std::string> nominal;
    std::string weight;
    std::vector<std::string> continuous;
};

// Throws InputError naming the option and the field when a name is not a column of `dataFile`,
// or when a field is given two levels.
void ApplyFieldOverrides(DataModel& model, const FieldOverrides& overrides, const std::string& dataFile);

// "field "x" is not a column of d.csv (columns: a, b)".
std::string NotAColumn(const std::string& name, const std::string& dataFile, const std::vector<std::string>& columns);

// "a, b, c" (at most `limit` names, then "...").
std::string ListNames(const std::vector<std::string>& names, std::size_t limit = 12);
