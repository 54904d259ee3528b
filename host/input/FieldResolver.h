#pragma once
// Reads every column's values according to the final data model: numbers by storage, category
// codes for categorical fields, user-missing values. Errors name the file, line and field.

#include <vector>

#include "host/input/CsvTable.h"
#include "host/input/DataModel.h"
#include "host/input/ModelInference.h"
#include "host/input/ResolvedData.h"

// `model.fields` are the table's columns in order; every definition is checked, the columns the
// table holds are read (their values are taken over from the table).
ResolvedData ResolveFields(CsvTable& table, const std::vector<ColumnProfile>& profiles, const DataModel& model);
