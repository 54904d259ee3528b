#pragma once
// The measurement levels an analyst expects of numeric columns that the model file leaves open,
// and the hints about levels that the data suggest.
//
// - A numeric column with exactly two distinct values is a flag (0/1, 1/2): nominal, never a
//   candidate for a normality test. --continuous keeps it continuous.
// - A continuous analysis field with at most kFewValues distinct whole numbers (cyl, gear) may
//   well be categories: a hint names --nominal and --ordinal.
// Fields whose level the model file or the command line sets, and the weight field, are left
// as they are.

#include <string>
#include <vector>

#include "host/cli/FieldOverrides.h"
#include "host/input/CsvTable.h"
#include "host/input/DataModel.h"
#include "host/input/ModelInference.h"

void ApplyDefaultLevels(DataModel& model, const std::vector<ColumnProfile>& profiles, const FieldOverrides& overrides);

// The notes for the two rules above; `analysed` are the fields the request names (empty: all).
std::vector<std::string> LevelNotes(const DataModel& model, const std::vector<ColumnProfile>& profiles, const FieldOverrides& overrides,
                                    const std::vector<std::string>& analysed);
