/*
 * Picks tests for a family of fields. Select dispatches on the family name, and each helper looks
 * every field up in the variable list, sorts it by kind, ordinal flag and category count, and
 * appends one settings tree per chosen test. Trees come from Choice, so a test's own entries
 * always come before "variableName". One-sample and independent-samples fields that fit no test
 * are listed in unselected, while related-samples fields that fit none are dropped without a
 * record.
 */
#include "planner/NPARAutoSelect.h"

#include <initializer_list>
#include <utility>

namespace {

using Entries = std::initializer_list<std::pair<const char*, const char*>>;

// A selection tree with its entries in the given order, then "variableName".
MCSettings Choice(Entries entries, const MCSettingValue& fields) {
    MCSettings tree;
    for (const auto& [name, value] : entries) tree.AddNewSetting(name, value, "");
    // The value is one name for one-sample and independent tests, and the whole name list for
    // related tests.
    tree.AddNewSetting("variableName", fields, "");
    return tree;
}

const MCCatVar* AsCategorical(const IMCVariable* variable) {
    if (variable == nullptr) return nullptr;
    const int32_t kind = variable->GetKind();
    // The kind is checked before the cast, so only the two categorical kinds are ever cast; the
    // cast can still give null for an object that is not an MCCatVar.
    if (kind != kKindNumericCategorical && kind != kKindStringCategorical) return nullptr;
    return dynamic_cast<const MCCatVar*>(variable);
}

void SelectOneSample(const MCVarList& varList, const std::string& name, NPARAutoSelect::Selection& out) {
    const IMCVariable* variable = varList.GetVariable(name);
    const MCCatVar* categorical = AsCategorical(variable);
    const MCSettingValue field(name);
    // Anything else goes to unselected: an absent field, a categorical field with zero or one
    // category, or another kind. Example: a string field with categories a, b and c gets
    // OChiSquare.
    if (categorical != nullptr && categorical->GetCategoryCount() == 2) {
        out.tests.push_back(Choice({{"algorithmName", "OBinomial"}, {"classFormation", "getFromData"}}, field));
    } else if (categorical != nullptr && categorical->GetCategoryCount() > 2) {
        out.tests.push_back(Choice({{"algorithmName", "OChiSquare"}, {"classFormation", "getFromData"}}, field));
    } else if (variable != nullptr && variable->GetKind() == kKindContinuous) {
        out.tests.push_back(Choice({{"algorithmName", "OKolmogorovSmirnovNormal"},
                                    {"classFormation", "getFromData"},
                                    {"distributionFunction", "normal"},
                                    {"isUseSample", "true"}},
                                   field));
    } else {
        out.unselected.push_back(name);
    }
}

void SelectIndependent(const MCVarList& varList, const std::vector<std::string>& names,
                       const std::string& group, NPARAutoSelect::Selection& out) {
    const MCCatVar* grouping = AsCategorical(varList.GetVariable(group));
    // Zero when the grouping field is absent or not categorical. In that case, or with one
    // category, every test field is unselected. The test fields' own kinds are never looked at.
    const int32_t groups = grouping != nullptr ? grouping->GetCategoryCount() : 0;
    for (const auto& name : names) {
        if (groups < 2) {
            out.unselected.push_back(name);
            continue;
        }
        MCSettings tree = groups == 2 ? Choice({{"algorithmName", "IMannWhitneyU"}}, MCSettingValue(name))
                                      : Choice({{"algorithmName", "IKruskalWallis"},
                                                {"typeOfMultipleComparison", "pairWise"}},
                                               MCSettingValue(name));
        // groupVariableName follows variableName in each tree.
        tree.AddNewSetting("groupVariableName", group, "");
        out.tests.push_back(std::move(tree));
    }
}

bool SameCategoryValues(const MCCatVar& first, const MCCatVar& other) {
    if (first.IsStringValued() != other.IsStringValued()) return false;
    if (first.GetCategoryCount() != other.GetCategoryCount()) return false;
    // The comparison goes position by position, so the same values in another order fail. Example:
    // numeric {0,1} against {1,0} gives false at position 0.
    for (int32_t i = 0; i < first.GetCategoryCount(); ++i) {
        const MCCategory& a = first.GetCategory(i);
        const MCCategory& b = other.GetCategory(i);
        if (first.IsStringValued() ? a.text != b.text : a.numericValue != b.numericValue) return false;
    }
    return true;
}

// McNemar and Cochran's Q count two outcomes, so every field must carry the first field's
// (at most two) categories, value for value and in the same order.
bool PassesTwoCategoryCheck(const std::vector<const MCCatVar*>& group) {
    // Reached only with two or more fields, so front() exists. A first field with three or more
    // categories fails at once; the loop also compares the first field with itself.
    if (group.front()->GetCategoryCount() > 2) return false;
    for (const MCCatVar* field : group) {
        if (!SameCategoryValues(*group.front(), *field)) return false;
    }
    return true;
}

std::vector<std::string> NamesOf(const std::vector<const MCCatVar*>& group) {
    std::vector<std::string> names;
    for (const MCCatVar* field : group) names.push_back(field->GetName());
    return names;
}

void SelectContinuousGroup(const std::vector<std::string>& names, NPARAutoSelect::Selection& out) {
    // A single continuous field, or none, yields no test and no unselected entry.
    if (names.size() == 2) {
        out.tests.push_back(Choice({{"algorithmName", "RWilcoxonSignedRanks"}}, names));
    } else if (names.size() > 2) {
        out.tests.push_back(Choice(
            {{"algorithmName", "RFriedmansTwoWayByRanks"}, {"typeOfMultipleComparison", "pairWise"}}, names));
    }
}

void SelectCategoricalGroup(const std::vector<const MCCatVar*>& group, NPARAutoSelect::Selection& out) {
    // Fewer than two fields, or fields whose categories differ, yield nothing.
    if (group.size() < 2 || !PassesTwoCategoryCheck(group)) return;
    if (group.size() == 2) {
        out.tests.push_back(
            Choice({{"algorithmName", "RMcNemar"}, {"classFormation", "getFromData"}}, NamesOf(group)));
    } else {
        out.tests.push_back(Choice({{"algorithmName", "RCochransQ"},
                                    {"classFormation", "getFromData"},
                                    {"typeOfMultipleComparison", "pairWise"}},
                                   NamesOf(group)));
    }
}

void SelectRelated(const MCVarList& varList, const std::vector<std::string>& names,
                   NPARAutoSelect::Selection& out) {
    std::vector<std::string> continuous;
    std::vector<const MCCatVar*> nominal, ordinal;
    for (const auto& name : names) {
        const IMCVariable* variable = varList.GetVariable(name);
        // A name missing from the variable list is skipped. Example: two continuous fields, two
        // nominal fields sharing the same two categories, and one ordinal field give
        // RWilcoxonSignedRanks and RMcNemar; the lone ordinal field gets nothing.
        if (variable == nullptr) continue;
        const int32_t kind = variable->GetKind();
        if (kind != kKindNumericCategorical && kind != kKindStringCategorical) {
            continuous.push_back(name);
        } else if (const MCCatVar* categorical = AsCategorical(variable)) {
            (categorical->GetOrdinalFlag() ? ordinal : nominal).push_back(categorical);
        }
    }
    SelectContinuousGroup(continuous, out);
    SelectCategoricalGroup(nominal, out);
    SelectCategoricalGroup(ordinal, out);
}

}  // namespace

NPARAutoSelect::Selection NPARAutoSelect::Select(const std::string& family, const MCVarList& varList,
                                                 const std::vector<std::string>& fieldNames,
                                                 const std::string& groupFieldName) const {
    Selection selection;
    // Any other family name returns an empty Selection.
    if (family == "One_Sample") {
        for (const auto& name : fieldNames) SelectOneSample(varList, name, selection);
    } else if (family == "Independent_Samples") {
        SelectIndependent(varList, fieldNames, groupFieldName, selection);
    } else if (family == "Related_Samples") {
        SelectRelated(varList, fieldNames, selection);
    }
    return selection;
}
