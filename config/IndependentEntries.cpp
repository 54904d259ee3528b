/*
 * Builds independent-samples test trees from the entries of a run. A fixed table maps each entry
 * name to the algorithm its trees carry and to its option rules. All selected entries are gathered
 * first, the group field is then checked to be categorical, and each selected entry gets one tree
 * per test field usable as continuous. Fields that cannot be used are named in one warning after
 * all trees are added.
 */
#include "config/IndependentEntries.h"

#include <utility>

#include "config/EntryOptions.h"

namespace {

struct IndependentEntry {
    const char* name;
    const char* algorithm;
    std::vector<OptionRule> options;
};

// The static table is built on the first call only; the local rules merely seed it, and several
// entries share them.
const std::vector<IndependentEntry>& Entries() {
    const OptionRule comparison{"typeOfMultipleComparison", OptionKind::Copy};
    const OptionRule groupList{"userSpecifyGroupList", OptionKind::Flag};
    // The two groups as category values; the builders resolve them to category codes.
    const OptionRule group1{"group1List", OptionKind::Copy};
    const OptionRule group2{"group2List", OptionKind::Copy};
    const OptionRule groupRange{"userSpecifyGroupRange", OptionKind::Flag};
    const OptionRule rangeMinimum{"groupRangeMinimum", OptionKind::Copy};
    const OptionRule rangeMaximum{"groupRangeMaximum", OptionKind::Copy};
    // Trees take the algorithm name, which differs from the entry name for two entries, e.g.
    // "IKMedian" builds "IMedian" trees.
    static const std::vector<IndependentEntry> entries = {
        {"IWaldWolfowitzRuns", "IWaldWolfowitzRuns", {groupList, group1, group2}},
        {"IHodgesLehmannEstimateIndependent", "IHodgesLehmannEstimateGroups", {groupList, group1, group2}},
        {"IKMedian", "IMedian",
         {comparison, {"userSpecifyMedian", OptionKind::Flag}, {"median", OptionKind::Copy},
          groupRange, rangeMinimum, rangeMaximum}},
        {"IMoses", "IMoses",
         {{"userSpecifyNumberOfOutliers", OptionKind::Flag}, {"NumberOfOutliers", OptionKind::Copy}, groupList, group1,
          group2}},
        {"IMannWhitneyU", "IMannWhitneyU", {groupList, group1, group2}},
        {"IKolmogorovSmirnov", "IKolmogorovSmirnov", {groupList, group1, group2}},
        {"IKruskalWallis", "IKruskalWallis", {comparison, groupRange, rangeMinimum, rangeMaximum}},
        {"IJonckheereTerpstra", "IJonckheereTerpstra",
         {comparison, {"orderOfHypotheses", OptionKind::Copy}, groupRange, rangeMinimum, rangeMaximum}},
    };
    return entries;
}

const IndependentEntry* FindEntry(const std::string& name) {
    for (const auto& entry : Entries()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

using SelectedEntries = std::vector<std::pair<const IndependentEntry*, const MCSettings*>>;

SelectedEntries Selected(const EntryRun& entries) {
    SelectedEntries selected;
    for (const MCSetting* setting : entries) {
        // FindEntry cannot fail here, since every setting in the run already passed
        // IsIndependentEntry in TakeEntries.
        if (const MCSettings* options = SelectedEntry(*setting)) selected.emplace_back(FindEntry(setting->GetName()), options);
    }
    return selected;
}

bool GroupIsCategorical(const FamilyContext& context, const std::string& group) {
    // A group missing from the variable list classifies to nothing and so counts as not
    // categorical.
    const auto fields = context.classifier.Classify({group});
    return !fields.empty() && IsCategorical(fields.front());
}

}  // namespace

bool IsIndependentEntry(const std::string& name) { return FindEntry(name) != nullptr; }

void BuildIndependentEntries(FamilyContext& context, const std::vector<std::string>& fields,
                             const std::string& group, const EntryRun& entries) {
    const SelectedEntries selected = Selected(entries);
    // With no selected entry nothing is built and nothing is reported, not even a group that is
    // not categorical.
    if (selected.empty()) return;
    if (!GroupIsCategorical(context, group)) {
        // A group that is not categorical stops the family entirely: no trees for any entry, and
        // the field warning is not given.
        return context.warnings.AddWhenAny(warning_code::kGroupNotCategorical, {group});
    }
    std::vector<UsableField> usable;
    std::vector<std::string> unusable;
    // Names missing from the variable list are dropped by Classify, so they appear neither in a
    // tree nor in the unusable list.
    for (const auto& field : context.classifier.Classify(fields)) {
        if (auto use = UseAsContinuous(field)) {
            usable.push_back(*use);
        } else {
            unusable.push_back(field.name);
        }
    }
    // Trees are added entry by entry: two entries and three usable fields give six trees, the
    // first entry's three first.
    for (const auto& [entry, options] : selected) {
        for (const auto& field : usable) {
            MCSettings tree = context.trees.StartSingle(entry->algorithm, field, group);
            ApplyOptions(*options, entry->options, tree);
            context.trees.Add(entry->algorithm, tree);
        }
    }
    context.warnings.AddWhenAny(warning_code::kIndependentUnusable, unusable);
}
