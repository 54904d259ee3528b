#pragma once
// Reads every column's values according to the final data model: numbers by storage, category
// codes for categorical fields, user-missing values. Errors name the file, line and field.

#include <vector>

#include "host/CsvTable.h"
#include "host/DataModel.h"
#include "host/ModelInference.h"
#include "host/ResolvedData.h"

// `model.fields` are the table's columns in order. The profiles' parsed numbers are taken over.
ResolvedData ResolveFields(const CsvTable& table, std::vector<ColumnProfile>& profiles, const DataModel& model);
