/*
 * Builds one-sample test trees from the entries of a run. A table gives each entry its display
 * name, the field kinds it takes and its option rules. OneSampleFamily classifies the requested
 * fields once, and each Build call adds a tree for every field the entry can use while noting what
 * it had to leave out. AddWarnings has to follow the last Build, because its warnings come from
 * the state those calls accumulate. The binomial entry takes options that depend on the field's
 * kind, and it can add a confidence-interval tree too.
 */
#include "config/OneSampleEntries.h"

#include <optional>
#include <set>
#include <string_view>

#include "algcore/MCMV.h"
#include "config/EntryOptions.h"
#include "config/NameList.h"
#include "config/OptionDefaults.h"

namespace {

// Which fields an entry accepts: AnyField takes continuous or categorical fields, Categorical only
// ordinal or nominal, and Continuous what UseAsContinuous allows.
enum class Takes { AnyField, Categorical, Continuous };

struct OneSampleEntry {
    const char* name;     // entry name, also the algorithm name of its trees
    const char* display;  // the name warnings give
    Takes takes;
    std::vector<OptionRule> options;
};

// The fallback of distribution parameters, so an absent parameter is written as the missing value
// instead of being left out.
constexpr double kMissing = MCMV::Missing();

// A Fixed rule, so the tree always names the distribution that the entry itself stands for.
OptionRule Distribution(const char* name) { return {"distributionFunction", OptionKind::Fixed, 0.0, name}; }
OptionRule Parameter(const char* key) { return {key, OptionKind::Number, kMissing}; }

const std::vector<OneSampleEntry>& Entries() {
    const OptionRule useSample{"isUseSample", OptionKind::Flag};
    const OptionRule nsample{"nsample", OptionKind::Copy};
    const OptionRule seed{"seed", OptionKind::Copy};
    // Several entries share a display name, e.g. the four KolmogorovSmirnov entries, so a warning
    // names that test once; OBinomial lists no rules because BuildTree hands it to BuildBinomial.
    static const std::vector<OneSampleEntry> entries = {
        {"OBinomial", "Binomial", Takes::AnyField, {}},
        {"OChiSquare", "ChiSquare", Takes::Categorical,
         {{"classFormation", OptionKind::Copy}, {"custom", OptionKind::Copy}}},
        {"ORuns", "Runs", Takes::AnyField,
         {{"contVarClassFormation", OptionKind::Copy}, {"catVarClassFormation", OptionKind::Copy},
          {"givenCategoryList", OptionKind::Copy}, {"cutPointValue", OptionKind::Copy}}},
        {"OKolmogorovSmirnovNormal", "KolmogorovSmirnov", Takes::Continuous,
         {useSample, Distribution("normal"), Parameter("mean"), Parameter("stdDev")}},
        {"OKolmogorovSmirnovUniform", "KolmogorovSmirnov", Takes::Continuous,
         {useSample, Distribution("uniform"), Parameter("max"), Parameter("min")}},
        {"OKolmogorovSmirnovPoisson", "KolmogorovSmirnov", Takes::Continuous,
         {useSample, Distribution("poisson"), Parameter("mean")}},
        {"OKolmogorovSmirnovExponential", "KolmogorovSmirnov", Takes::Continuous,
         {useSample, Distribution("exponential"), Parameter("mean")}},
        {"OLillieforsNormal", "Lilliefors", Takes::Continuous, {useSample, nsample, seed, Distribution("normal")}},
        {"OLillieforsUniform", "Lilliefors", Takes::Continuous, {useSample, nsample, seed, Distribution("uniform")}},
        {"OLillieforsExponential", "Lilliefors", Takes::Continuous,
         {useSample, nsample, seed, Distribution("exponential")}},
        {"OWilcoxonSignedRanks", "WilcoxonSignedRanks", Takes::Continuous,
         {{"userSpecifyTestValue", OptionKind::Flag}, {"testValue", OptionKind::Copy}}},
    };
    return entries;
}

const OneSampleEntry* FindEntry(const std::string& name) {
    for (const auto& entry : Entries()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// Binomial class formation depends on the field: a continuous field gets a cut point, a
// categorical one a category list.
const OptionRule kContinuousBinomial[] = {{"contVarClassFormation", OptionKind::Copy},
                                          {"givenCutPoint", OptionKind::Copy}};
const OptionRule kCategoricalBinomial[] = {{"catVarClassFormation", OptionKind::Copy},
                                           {"givenCategoryList", OptionKind::Copy}};
// The interval tree gets both sets of class-formation keys whatever the field's kind.
const OptionRule kIntervals[] = {
    {"isDoClopperPearson", OptionKind::Flag},    {"isDoJeffreys", OptionKind::Flag},
    {"isDoProfileLikelihood", OptionKind::Flag}, {"contVarClassFormation", OptionKind::Copy},
    {"catVarClassFormation", OptionKind::Copy},  {"givenCategoryList", OptionKind::Copy},
    {"givenCutPoint", OptionKind::Copy}};

// Any one of the three interval flags set to true is enough for an interval tree.
bool WantsIntervals(const MCSettings& options) {
    for (const char* key : {"isDoClopperPearson", "isDoJeffreys", "isDoProfileLikelihood"}) {
        bool wanted = false;
        if (options.GetSettingValByName(key, wanted) && wanted) return true;
    }
    return false;
}

class OneSampleFamily {
public:
    OneSampleFamily(FamilyContext& context, const std::vector<std::string>& names)
        : context_(context), fields_(context.classifier.Classify(names)) {}

    void Build(const OneSampleEntry& entry, const MCSettings& options);
    void AddWarnings();

private:
    std::optional<UsableField> Use(Takes takes, const FieldInfo& field) const;
    void BuildTree(const OneSampleEntry& entry, const MCSettings& options, const FieldInfo& field,
                   const UsableField& use);
    void BuildBinomial(const MCSettings& options, const FieldInfo& field);
    void Reject(const OneSampleEntry& entry, const FieldInfo& field);

    FamilyContext& context_;
    std::vector<FieldInfo> fields_;
    // Set whenever chi-square is selected, even if it used no field, so the continuous-field
    // warning depends only on the selection.
    bool chiSquareSelected_ = false;
    std::vector<std::string> noField_;    // display names of tests without a usable field
    std::set<std::string> rejected_;      // fields some test could not use
    std::vector<std::string> rejecting_;  // display names of the tests that left them out
};

// AnyField and Categorical name the field itself; only Continuous can switch to the copy, and it
// refuses nominal fields and string ordinals.
std::optional<UsableField> OneSampleFamily::Use(Takes takes, const FieldInfo& field) const {
    switch (takes) {
        case Takes::AnyField:
            if (field.kind == FieldKind::Continuous || IsCategorical(field)) return UseDirectly(field);
            return std::nullopt;
        case Takes::Categorical:
            if (IsCategorical(field)) return UseDirectly(field);
            return std::nullopt;
        case Takes::Continuous:
            return UseAsContinuous(field);
    }
    // Reached only by a value outside the three enumerators.
    return std::nullopt;
}

void OneSampleFamily::Build(const OneSampleEntry& entry, const MCSettings& options) {
    if (entry.takes == Takes::Categorical) chiSquareSelected_ = true;
    bool used = false;
    for (const auto& field : fields_) {
        const auto use = Use(entry.takes, field);
        if (!use) {
            Reject(entry, field);
            continue;
        }
        used = true;
        BuildTree(entry, options, field, *use);
    }
    // Example: chi-square with only continuous fields builds nothing and lands here, while its
    // fields skip the rejected list through Reject's early return.
    if (!used) AppendOnce(noField_, entry.display);
}

void OneSampleFamily::BuildTree(const OneSampleEntry& entry, const MCSettings& options,
                                const FieldInfo& field, const UsableField& use) {
    // AnyField always yields UseDirectly, so BuildBinomial rebuilding it from the field names the
    // same thing as `use`.
    if (std::string_view(entry.name) == "OBinomial") return BuildBinomial(options, field);
    MCSettings tree = context_.trees.StartSingle(entry.name, use);
    ApplyOptions(options, entry.options, tree);
    context_.trees.Add(entry.name, tree);
}

void OneSampleFamily::BuildBinomial(const MCSettings& options, const FieldInfo& field) {
    MCSettings tree = context_.trees.StartSingle("OBinomial", UseDirectly(field));
    const OptionRule probability{"testProbability", OptionKind::Number, option_defaults::kTestProbability};
    // A span of one rule: the entry's test probability, or the default when the entry has none.
    ApplyOptions(options, {&probability, 1}, tree);
    const bool continuous = field.kind == FieldKind::Continuous;
    ApplyOptions(options, continuous ? kContinuousBinomial : kCategoricalBinomial, tree);
    context_.trees.Add("OBinomial", tree);
    // The interval tree is added per field, right after that field's binomial tree.
    if (!WantsIntervals(options)) return;
    MCSettings interval = context_.trees.StartSingle("OEstimateConfidenceInterval", UseDirectly(field));
    ApplyOptions(options, kIntervals, interval);
    context_.trees.Add("OEstimateConfidenceInterval", interval);
}

void OneSampleFamily::Reject(const OneSampleEntry& entry, const FieldInfo& field) {
    // Continuous fields under the chi-square test have their own warning.
    if (entry.takes == Takes::Categorical && field.kind == FieldKind::Continuous) return;
    // The set removes duplicate fields; AddWarnings restores the requested order from fields_.
    rejected_.insert(field.name);
    AppendOnce(rejecting_, entry.display);
}

void OneSampleFamily::AddWarnings() {
    if (chiSquareSelected_) {
        // Every continuous requested field is named, including those that other tests did use.
        context_.warnings.AddWhenAny(warning_code::kChiSquareContinuous,
                                     NamesOf(OfKind(fields_, FieldKind::Continuous)));
    }
    context_.warnings.AddWhenAny(warning_code::kOneSampleNoField, noField_);
    std::vector<std::string> rejected;
    // Walks fields_ so that the names follow the request order and not the set's sorted order;
    // AppendOnce covers a name requested twice.
    for (const auto& field : fields_) {
        if (rejected_.count(field.name) != 0) AppendOnce(rejected, field.name);
    }
    // A single warning carries two lists: the rejected fields and the display names of the tests
    // that rejected them.
    context_.warnings.AddWhenAny(warning_code::kOneSampleRejected, rejected, rejecting_);
}

}  // namespace

bool IsOneSampleEntry(const std::string& name) { return FindEntry(name) != nullptr; }

void BuildOneSampleEntries(FamilyContext& context, const std::vector<std::string>& fields,
                           const EntryRun& entries) {
    OneSampleFamily family(context, fields);
    for (const MCSetting* setting : entries) {
        const MCSettings* options = SelectedEntry(*setting);
        // FindEntry cannot return null here, since TakeEntries only took names that passed
        // IsOneSampleEntry.
        if (options != nullptr) family.Build(*FindEntry(setting->GetName()), *options);
    }
    family.AddWarnings();
}
