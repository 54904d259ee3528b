/*
 * Sorts requested fields into measurement kinds using the variable's kind code and, for
 * categorical codes, the ordinal flag of its MCCatVar, and attaches the name of the field's
 * unencoded copy from the copy map. The free helpers then decide how a test names a field:
 * directly, or, for tests that need raw numbers, through the copy of a numeric ordinal field.
 */
#include "config/FieldKinds.h"

namespace {

FieldKind KindOf(const IMCVariable& variable) {
    const int32_t code = variable.GetKind();
    if (code == kKindContinuous) return FieldKind::Continuous;
    if (code != kKindNumericCategorical && code != kKindStringCategorical) return FieldKind::Other;
    // A categorical code on a variable that is not an MCCatVar is classed as Other instead of
    // being guessed as ordinal or nominal.
    const auto* categorical = dynamic_cast<const MCCatVar*>(&variable);
    if (categorical == nullptr) return FieldKind::Other;
    return categorical->GetOrdinalFlag() ? FieldKind::Ordinal : FieldKind::Nominal;
}

}  // namespace

// Only references are kept, so the variable list and copy map must outlive the classifier.
FieldClassifier::FieldClassifier(const MCVarList& varList, const CopyMap& copies)
    : varList_(varList), copies_(copies) {}

std::vector<FieldInfo> FieldClassifier::Classify(const std::vector<std::string>& names) const {
    std::vector<FieldInfo> fields;
    for (const auto& name : names) {
        const IMCVariable* variable = varList_.GetVariable(name);
        // Unknown names are dropped without a trace, so no warning list built from the result will
        // mention them.
        if (variable == nullptr) continue;
        FieldInfo field{name, KindOf(*variable), variable->GetKind(), {}};
        if (auto copy = copies_.find(name); copy != copies_.end()) field.copy = copy->second;
        fields.push_back(std::move(field));
    }
    return fields;
}

bool IsCategorical(const FieldInfo& field) {
    return field.kind == FieldKind::Ordinal || field.kind == FieldKind::Nominal;
}

std::optional<UsableField> UseAsContinuous(const FieldInfo& field) {
    if (field.kind == FieldKind::Continuous) return UsableField{field.name, {}};
    const bool numericOrdinal = field.kind == FieldKind::Ordinal && field.code == kKindNumericCategorical;
    // Example: numeric ordinal "age" with copy "age_raw" gives name "age_raw", origin "age";
    // without a copy, or as a string ordinal, it is not usable.
    if (numericOrdinal && !field.copy.empty()) return UsableField{field.copy, field.name};
    return std::nullopt;
}

UsableField UseDirectly(const FieldInfo& field) { return UsableField{field.name, {}}; }

std::vector<FieldInfo> OfKind(const std::vector<FieldInfo>& fields, FieldKind kind) {
    std::vector<FieldInfo> chosen;
    for (const auto& field : fields) {
        if (field.kind == kind) chosen.push_back(field);
    }
    return chosen;
}

std::vector<std::string> NamesOf(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.name);
    return names;
}
