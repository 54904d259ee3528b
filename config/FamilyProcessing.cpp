#include "config/FamilyProcessing.h"

#include <string>
#include <vector>

#include "config/IndependentEntries.h"
#include "config/OneSampleEntries.h"
#include "config/RelatedEntries.h"
#include "planner/NPARAutoSelect.h"

namespace {

enum class FamilyId { OneSample, Related, Independent };

struct Family {
    FamilyId id;
    const char* marker;
    const char* selectionName;  // the family as automatic selection knows it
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

// Takes the family's entries that follow `index`, leaving `index` on the last one taken.
EntryRun TakeEntries(const Family& family, const MCSettings& model, std::size_t& index) {
    EntryRun entries;
    while (index + 1 < model.Size() && family.isEntry(model.GetSettingAt(index + 1).GetName())) {
        entries.push_back(&model.GetSettingAt(++index));
    }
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
    if (family == nullptr || (fields.*family->fields).empty()) return;
    if (family->id == FamilyId::Independent && fields.group.empty()) return;
    bool automatic = true;
    settings_value::ToBool(marker.GetValue(), automatic);
    if (automatic) {
        SelectAutomatically(context, *family, varList, fields);
    } else {
        BuildManually(context, *family, fields, TakeEntries(*family, model, index));
    }
}
