// Measurement kinds of the requested fields, and the rule that lets a test needing raw
// numeric values use an ordinal field through its unencoded copy.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"

using CopyMap = std::map<std::string, std::string>;

enum class FieldKind {
    Continuous,  // kind 1
    Ordinal,     // kind 2 or 3 with the ordinal flag
    Nominal,     // kind 2 or 3 without it
    Other,       // anything else (date and time fields): no test of the translation takes it
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    int32_t code = 0;   // the variable's kind code
    std::string copy;   // the unencoded copy's name, empty when there is none
};

// A field as a test tree names it: the copy's name with its source in `origin`, or the field
// itself with an empty `origin`.
struct UsableField {
    std::string name;
    std::string origin;
};

class FieldClassifier {
public:
    FieldClassifier(const MCVarList& varList, const CopyMap& copies);
    // The fields in the given order; names missing from the variable list are left out.
    std::vector<FieldInfo> Classify(const std::vector<std::string>& names) const;

private:
    const MCVarList& varList_;
    const CopyMap& copies_;
};

bool IsCategorical(const FieldInfo& field);
// A continuous field directly; an ordinal numeric field that has a copy, through the copy.
std::optional<UsableField> UseAsContinuous(const FieldInfo& field);
// The field itself, under its own name.
UsableField UseDirectly(const FieldInfo& field);
std::vector<FieldInfo> OfKind(const std::vector<FieldInfo>& fields, FieldKind kind);
std::vector<std::string> NamesOf(const std::vector<FieldInfo>& fields);
