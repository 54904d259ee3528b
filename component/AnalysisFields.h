// The fields an analysis reads, collected from the model settings and checked against the
// host's variables.
#pragma once

#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"

struct AnalysisFields {
    std::vector<std::string> names;  // every test field once, then the group field
    std::string groupField;          // empty without independent-samples fields
    std::string caseIdField;         // empty when absent
    std::string missingField;        // with 220011: the first field not among the variables
};

// OK, or the error 220009 (independent fields without a group field), 220010 (no field) or
// 220011 (a field that is not a variable). The case-id field is read in every case.
MCStatus CollectAnalysisFields(const MCSettings& model, const MCVarList& vars, AnalysisFields& out);

// OK, or the error 220008 when the frequency-weight variable is one of `names`.
MCStatus CheckWeightField(const MCVarList& vars, const std::vector<std::string>& names);
