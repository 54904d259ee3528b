/*
 * Turns the selected related-samples entries into test trees and warnings. The constructor
 * classifies the requested fields once into continuous, ordinal, nominal and ranked lists. Each
 * selected entry is then built from its row in the static entry table, either on the ranked list
 * or on the ordinal and nominal lists separately, and records what it used or why it built
 * nothing. AddWarnings must come after every Build, since it reads the usage flags and name lists
 * those calls fill.
 */
#include "config/RelatedEntries.h"

#include "config/EntryOptions.h"
#include "config/NameList.h"

namespace {

// Picks the field lists an entry's trees are built on: Ranked goes through BuildRanked, the other
// two through BuildCategorical.
enum class Takes {
    Ranked,       // ordinal fields through their copies, then continuous fields: one test
    Ordinal,      // the ordinal fields: one test
    Categorical,  // one test on the ordinal fields and one on the nominal fields
};

enum class Count { Two, TwoOrMore };

struct RelatedEntry {
    const char* name;  // entry name, also the algorithm name of its trees
    const char* display;
    Takes takes;
    Count count;
    // Rules that ApplyOptions uses to carry the entry's options from the model setting into each
    // tree it builds.
    std::vector<OptionRule> options;
};

// The table is built on the first call and lives for the rest of the program, which keeps the
// pointers FindEntry hands out valid; the two shared rules are copied into its rows at that call.
const std::vector<RelatedEntry>& Entries() {
    const OptionRule comparison{"typeOfMultipleComparison", OptionKind::Copy};
    const OptionRule classes{"classFormation", OptionKind::Copy};
    static const std::vector<RelatedEntry> entries = {
        {"RSign", "Sign", Takes::Ranked, Count::Two, {}},
        {"RMcNemar", "McNemar", Takes::Categorical, Count::Two, {classes, {"categoriesList", OptionKind::Copy}}},
        {"RMarginalHomogeneity", "MarginalHomogeneity", Takes::Ordinal, Count::Two, {}},
        {"RWilcoxonSignedRanks", "WilcoxonSignedRanks", Takes::Ranked, Count::Two, {}},
        {"RHodgesLehmannEstimatePairs", "HodgesLehmannEstimatePairs", Takes::Ranked, Count::Two, {}},
        {"RCochransQ", "CochransQ", Takes::Categorical, Count::TwoOrMore,
         {classes, {"successCategoryList", OptionKind::Copy}, comparison}},
        {"RFriedmansTwoWayByRanks", "FriedmansTwoWayByRanks", Takes::Ranked, Count::TwoOrMore, {comparison}},
        {"RKendallsCoefficient", "KendallsCoefficient", Takes::Ranked, Count::TwoOrMore, {comparison}},
    };
    return entries;
}

const RelatedEntry* FindEntry(const std::string& name) {
    for (const auto& entry : Entries()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// With three fields, a Two entry fails (3 is not 2) and a TwoOrMore entry fits; a single field
// fits neither.
bool Fits(Count count, std::size_t size) { return count == Count::Two ? size == 2 : size >= 2; }

std::vector<UsableField> Directly(const std::vector<FieldInfo>& fields) {
    std::vector<UsableField> used;
    for (const auto& field : fields) used.push_back(UseDirectly(field));
    return used;
}

class RelatedFamily {
public:
    RelatedFamily(FamilyContext& context, const std::vector<std::string>& names);

    void Build(const RelatedEntry& entry, const MCSettings& options);
    void AddWarnings();

private:
    void BuildRanked(const RelatedEntry& entry, const MCSettings& options);
    void BuildCategorical(const RelatedEntry& entry, const MCSettings& options);
    // One tree on `fields` when their number fits; true when they were too many or too few.
    bool BuildOnKind(const RelatedEntry& entry, const MCSettings& options, const std::vector<FieldInfo>& fields);
    void Emit(const RelatedEntry& entry, const MCSettings& options, const std::vector<UsableField>& fields);

    FamilyContext& context_;
    std::vector<FieldInfo> continuous_, ordinal_, nominal_;
    std::vector<UsableField> ranked_;
    bool usesContinuous_ = false, usesOrdinal_ = false, usesNominal_ = false;
    std::vector<std::string> noField_, rankedCount_, ordinalCount_, nominalCount_;
};

// Ordinal fields enter ranked_ only when UseAsContinuous yields a use, and they go ahead of the
// continuous fields, so a ranked tree lists them first.
RelatedFamily::RelatedFamily(FamilyContext& context, const std::vector<std::string>& names)
    : context_(context) {
    const auto fields = context.classifier.Classify(names);
    continuous_ = OfKind(fields, FieldKind::Continuous);
    ordinal_ = OfKind(fields, FieldKind::Ordinal);
    nominal_ = OfKind(fields, FieldKind::Nominal);
    for (const auto& field : ordinal_) {
        if (auto use = UseAsContinuous(field)) ranked_.push_back(*use);
    }
    for (const auto& field : continuous_) ranked_.push_back(UseDirectly(field));
}

void RelatedFamily::Build(const RelatedEntry& entry, const MCSettings& options) {
    if (entry.takes == Takes::Ranked) return BuildRanked(entry, options);
    BuildCategorical(entry, options);
}

void RelatedFamily::BuildRanked(const RelatedEntry& entry, const MCSettings& options) {
    // Both kinds are marked as used before any check, so they count as used even when this entry
    // builds no tree; the unused warnings only report kinds that no selected entry takes.
    usesContinuous_ = usesOrdinal_ = true;
    if (ranked_.empty()) return AppendOnce(noField_, entry.display);
    // Sign with three ranked fields needs exactly two, so Sign goes on rankedCount_ and no tree is
    // built.
    if (!Fits(entry.count, ranked_.size())) return AppendOnce(rankedCount_, entry.display);
    Emit(entry, options, ranked_);
}

void RelatedFamily::BuildCategorical(const RelatedEntry& entry, const MCSettings& options) {
    // Ordinal entries look only at ordinal_, while Categorical entries build on ordinal_ and
    // nominal_ separately, so one entry can yield two trees.
    const bool withNominal = entry.takes == Takes::Categorical;
    usesOrdinal_ = true;
    usesNominal_ = usesNominal_ || withNominal;
    // The no-field warning comes only when no list the entry takes has a field; otherwise each
    // list is judged on its own below.
    if (ordinal_.empty() && (!withNominal || nominal_.empty())) return AppendOnce(noField_, entry.display);
    if (BuildOnKind(entry, options, ordinal_)) AppendOnce(ordinalCount_, entry.display);
    // McNemar with two ordinal and three nominal fields builds one tree on the ordinal pair and
    // goes on nominalCount_ for the three nominal fields.
    if (withNominal && BuildOnKind(entry, options, nominal_)) AppendOnce(nominalCount_, entry.display);
}

bool RelatedFamily::BuildOnKind(const RelatedEntry& entry, const MCSettings& options,
                                const std::vector<FieldInfo>& fields) {
    // An empty list raises no count problem, because the caller has already judged the no-field
    // case.
    if (fields.empty()) return false;
    if (!Fits(entry.count, fields.size())) return true;
    Emit(entry, options, Directly(fields));
    return false;
}

void RelatedFamily::Emit(const RelatedEntry& entry, const MCSettings& options,
                         const std::vector<UsableField>& fields) {
    // StartSeveral numbers the tree, so trees are numbered in the order the entries are built.
    MCSettings tree = context_.trees.StartSeveral(entry.name, fields);
    ApplyOptions(options, entry.options, tree);
    context_.trees.Add(entry.name, tree);
}

void RelatedFamily::AddWarnings() {
    // Warnings come in a fixed order: no field, then unused kinds, then counts. AddWhenAny drops
    // empty lists, so a kind with no fields gives no unused warning.
    WarningList& warnings = context_.warnings;
    warnings.AddWhenAny(warning_code::kRelatedNoField, noField_);
    if (!usesContinuous_) warnings.AddWhenAny(warning_code::kRelatedContinuousUnused, NamesOf(continuous_));
    if (!usesOrdinal_) warnings.AddWhenAny(warning_code::kRelatedOrdinalUnused, NamesOf(ordinal_));
    if (!usesNominal_) warnings.AddWhenAny(warning_code::kRelatedNominalUnused, NamesOf(nominal_));
    warnings.AddWhenAny(warning_code::kRelatedRankCount, rankedCount_);
    warnings.AddWhenAny(warning_code::kRelatedOrdinalCount, ordinalCount_);
    warnings.AddWhenAny(warning_code::kRelatedNominalCount, nominalCount_);
}

}  // namespace

bool IsRelatedEntry(const std::string& name) { return FindEntry(name) != nullptr; }

void BuildRelatedEntries(FamilyContext& context, const std::vector<std::string>& fields,
                         const EntryRun& entries) {
    RelatedFamily family(context, fields);
    for (const MCSetting* setting : entries) {
        const MCSettings* options = SelectedEntry(*setting);
        // A setting for which SelectedEntry gives null is skipped. The table row for the name is
        // dereferenced, so every setting in `entries` is expected to name a related entry.
        if (options != nullptr) family.Build(*FindEntry(setting->GetName()), *options);
    }
    family.AddWarnings();
}
