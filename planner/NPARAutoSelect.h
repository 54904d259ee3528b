// Chooses the tests of a family from the fields' measurement levels and category counts.
#pragma once

#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"

class NPARAutoSelect {
public:
    struct Selection {
        // One tree per chosen test: "algorithmName", the test's own entries, then the fields.
        std::vector<MCSettings> tests;
        // One-sample and independent-samples fields that got no test.
        std::vector<std::string> unselected;
    };

    virtual ~NPARAutoSelect() = default;

    // `family` is "One_Sample", "Related_Samples" or "Independent_Samples"; any other name
    // selects nothing. `groupFieldName` is read for independent samples only.
    Selection Select(const std::string& family, const MCVarList& varList,
                     const std::vector<std::string>& fieldNames, const std::string& groupFieldName) const;
};
