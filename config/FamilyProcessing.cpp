/*
 * Finds the family markers in the flat model settings and, for each marker, either has automatic
 * selection produce the family's test trees or builds them from the test entries that directly
 * follow the marker. kFamilies ties each family to its marker name, its selection name, its
 * requested field list and the test that recognises its entry names. ProcessFamilyAt is called for
 * every index of the model, and in manual mode it moves that index past the entries it consumed,
 * so the caller's loop resumes after them.
 */
#include "config/FamilyProcessing.h"

#include <string>
#include <vector>

#include "config/IndependentEntries.h"
#include "config/OneSampleEntries.h"
#include "config/RelatedEntries.h"
#include "config/TranslationWarnings.h"
#include "planner/NPARAutoSelect.h"

namespace {

enum class FamilyId { OneSample, Related, Independent };

struct Family {
    FamilyId id;
    const char* marker;
    const char* selectionName;  // the family as automatic selection knows it
    // A member pointer into RequestedFields: `fields.*family.fields` picks this family's list of
    // requested fields.
    std::vector<std::string> RequestedFields::*fields;
    bool (*isEntry)(const std::string& name);
};

const Family kFamilies[] = {
    {FamilyId::OneSample, "isAutomaticallyOneSample", "One_Sample", &RequestedFields::oneSample, IsOneSampleEntry},
    {FamilyId::Related, "isAutomaticallyRelated", "Related_Samples", &RequestedFields::related, IsRelatedEntry},
    {FamilyId::Independent, "isAutomaticallyIndependent", "Independent_Samples", &RequestedFields::independent,
     IsIndependentEntry},
};

const Family* FamilyOfMarker(const std::string& name) {
    for (const auto& family : kFamilies) {
        if (name == family.marker) return &family;
    }
    return nullptr;
}

// A nested tree named like no test entry of any family: a misspelt or foreign test.
bool IsUnknownEntry(const MCSetting& setting) {
    // A setting without nested settings is not a test entry, so TakeEntries stops at it rather
    // than reporting it.
    if (setting.GetListValue() == nullptr) return false;
    for (const auto& family : kFamilies) {
        if (family.isEntry(setting.GetName())) return false;
    }
    return true;
}

// Takes the family's entries that follow `index`, leaving `index` on the last one taken. An
// unknown entry among them is named in a warning and passed over, so that it does not end the
// list and drop the entries after it.
EntryRun TakeEntries(FamilyContext& context, const Family& family, const MCSettings& model, std::size_t& index) {
    EntryRun entries;
    std::vector<std::string> unknown;
    // Example: marker at 3, this family's entries at 4 and 5, a plain setting at 6: index ends at
    // 5, and the caller's ++index then visits 6 as a possible marker.
    while (index + 1 < model.Size()) {
        const MCSetting& next = model.GetSettingAt(index + 1);
        if (family.isEntry(next.GetName())) {
            entries.push_back(&next);
        } else if (IsUnknownEntry(next)) {
            unknown.push_back(next.GetName());
        } else {
            break;
        }
        ++index;
    }
    // The unknown names are gathered during the run and handed over in a single call once the run
    // ends.
    context.warnings.AddWhenAny(warning_code::kUnknownEntry, unknown);
    return entries;
}

void SelectAutomatically(FamilyContext& context, const Family& family, const MCVarList& varList,
                         const RequestedFields& fields) {
    const NPARAutoSelect select;
    auto selection = select.Select(family.selectionName, varList, fields.*family.fields, fields.group);
    for (auto& tree : selection.tests) context.trees.AddSelected(std::move(tree));
}

void BuildManually(FamilyContext& context, const Family& family, const RequestedFields& fields,
                   const EntryRun& entries) {
    switch (family.id) {
        case FamilyId::OneSample: return BuildOneSampleEntries(context, fields.oneSample, entries);
        case FamilyId::Related: return BuildRelatedEntries(context, fields.related, entries);
        case FamilyId::Independent: return BuildIndependentEntries(context, fields.independent, fields.group, entries);
    }
}

}  // namespace

void ProcessFamilyAt(FamilyContext& context, const MCVarList& varList, const RequestedFields& fields,
                     const MCSettings& model, std::size_t& index) {
    const MCSetting& marker = model.GetSettingAt(index);
    const Family* family = FamilyOfMarker(marker.GetName());
    // A family without requested fields is skipped before TakeEntries, so its entries stay in
    // place and the caller's loop passes over them as names that match no marker.
    if (family == nullptr || (fields.*family->fields).empty()) return;
    // Independent-samples tests also need a grouping field, so without one the family is skipped.
    if (family->id == FamilyId::Independent && fields.group.empty()) return;
    bool automatic = true;
    // The marker's value chooses the mode, and automatic is the default set before that value is
    // read.
    settings_value::ToBool(marker.GetValue(), automatic);
    if (automatic) {
        SelectAutomatically(context, *family, varList, fields);
    } else {
        // Entries are consumed only in manual mode; in automatic mode they are left for the
        // caller's loop to pass over.
        BuildManually(context, *family, fields, TakeEntries(context, *family, model, index));
    }
}
