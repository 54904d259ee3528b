#pragma once
// The execution-requirements document the library publishes after configuration: how the host
// must prepare the records it delivers (docs/host-interface.md, vocabulary in
// platform/hostsvc/NameTables.h).

#include <string>
#include <string_view>
#include <vector>

struct RequiredField {
    std::string field;
    std::string encoding;  // ordinal, nominal or none
    std::string rename;    // non-empty: deliver the raw values again under this name
};

struct ExecutionRequirements {
    std::vector<std::string> excludeUserMissing;
    std::string weightField;  // empty: no frequency weight
    std::string weightAdjustment;
    std::vector<std::string> listwiseDelete;
    std::vector<RequiredField> requiredFields;  // delivery order
};

// Throws LibraryError for a document the host cannot apply in full (unknown operations or
// parameters are refused rather than ignored: records prepared half-way would be wrong).
ExecutionRequirements ParseExecutionRequirements(std::string_view xml);
