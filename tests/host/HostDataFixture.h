#pragma once
// Reads a CSV text through the host's whole data path (inference, model text, overrides), as
// `npar` does before it loads the library.

#include <string>

#include "host/input/CsvReader.h"
#include "host/cli/FieldOverrides.h"
#include "host/input/FieldResolver.h"
#include "host/input/LevelRules.h"
#include "host/input/ModelFile.h"
#include "host/input/ModelInference.h"

inline ResolvedData ResolveCsv(const std::string& csv, const std::string& modelXml = "", const FieldOverrides& overrides = {},
                               const CsvColumnChoice& choice = {}) {
    CsvTable table = ParseCsvText(csv, "d.csv", {}, choice);
    std::vector<ColumnProfile> profiles = ProfileColumns(table);
    DataModel model = InferModel(table, profiles);
    if (!modelXml.empty()) ApplyModelText(model, modelXml, "m.xml");
    ApplyDefaultLevels(model, profiles, overrides);
    ApplyFieldOverrides(model, overrides, "d.csv");
    return ResolveFields(table, profiles, model);
}

// The error text of `action`, or "" when it succeeds.
template <typename Action>
std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}
