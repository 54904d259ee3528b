/*
 * Checks an AnalysisRequest and turns it into the parameters XML the library reads.
 * BuildParameterDocument first validates the plain fields, then expands --tests: exact entry names
 * are kept, readable aliases are resolved through the Families table, where --distribution and
 * --lilliefors shape ks and lilliefors, and "auto" names no tests. It then checks that the tests,
 * the families that have fields, --groups and the test options agree. A DocumentWriter then writes
 * the global settings and, for each family with fields, either its automatic marker or each
 * requested entry with its defaults and options. Entry names, alias listings and help lines all
 * come from Families().
 */
#include "host/cli/ParamShortcuts.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "host/input/LevelRanges.h"
#include "algcore/NumberText.h"
#include "config/OptionDefaults.h"
#include "host/cli/HostError.h"
#include "host/cli/TestOptions.h"
#include "host/input/XmlText.h"

namespace {

namespace d = option_defaults;

// Defaults and written doubles go through NumberToText, so both use one text form.
std::string Text(double value) { return NumberToText(value); }
std::string Text(bool value) { return value ? "true" : "false"; }

// One option a named test is written with: the library's own default, so the document shows it.
struct DefaultSetting {
    // The XML element kind the setting is written as: the tables use "bool", "int", "double" or
    // "string".
    const char* kind;
    const char* name;
    // Held as text: bools and doubles are converted with Text when the tables are built.
    std::string value;
};

// A test entry, its readable name within its family, the distribution it tests ("" for none)
// and the defaults written when the user names it without a parameter file.
struct EntryDefaults {
    const char* name;
    // Several entries share one alias: "ks" covers four one-sample entries told apart by
    // distribution, and "wilcoxon" appears in two families.
    const char* alias;
    // Empty rather than null when there is no distribution: the code tests its first character.
    const char* distribution;
    std::vector<DefaultSetting> options;
};

// One test family: its automatic marker, the option and words used in messages, the request member
// that holds its fields, and its entries in library order.
struct Family {
    // Name of the bool written for the family, true when its tests are left to the library's
    // automatic choice.
    const char* marker;
    const char* option;  // the command-line option that gives the family's fields
    const char* words;   // the family in a sentence
    // A pointer to member: request.*fields selects oneSample, related or independent, and
    // comparing it with &AnalysisRequest::oneSample identifies a family.
    std::vector<std::string> AnalysisRequest::*fields;
    std::vector<EntryDefaults> entries;
};

// Option lists shared by several entries; kLilliefors repeats kKsSample's setting and adds the
// Monte Carlo sample count and the seed.
const std::vector<DefaultSetting> kKsSample = {{"bool", "isUseSample", Text(d::kUseSample)}};
const std::vector<DefaultSetting> kLilliefors = {{"bool", "isUseSample", Text(d::kUseSample)},
                                                 {"int", "nsample", std::to_string(d::kMonteCarloSamples)},
                                                 {"int", "seed", std::to_string(d::kSeed)}};
const std::vector<DefaultSetting> kComparisons = {{"string", "typeOfMultipleComparison", d::kComparisons}};

// Built on the first call. Family order and entry order here fix the order of TestEntryNames, of
// the alias lines and of the entries in the written document.
const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"isAutomaticallyOneSample", "--one-sample", "one-sample", &AnalysisRequest::oneSample,
         {{"OBinomial", "binomial", "",
           {{"double", "testProbability", Text(d::kTestProbability)},
            {"string", "catVarClassFormation", d::kBinomialCategories},
            {"string", "contVarClassFormation", d::kBinomialCut},
            {"bool", "isDoClopperPearson", Text(d::kInterval)},
            {"bool", "isDoJeffreys", Text(d::kInterval)},
            {"bool", "isDoProfileLikelihood", Text(d::kInterval)}}},
          {"OChiSquare", "chisq", "", {{"string", "classFormation", d::kChiSquareCategories}}},
          {"ORuns", "runs", "", {{"string", "contVarClassFormation", d::kRunsCut}, {"string", "catVarClassFormation", d::kRunsCategories}}},
          {"OKolmogorovSmirnovNormal", "ks", "normal", kKsSample},
          {"OKolmogorovSmirnovUniform", "ks", "uniform", kKsSample},
          {"OKolmogorovSmirnovPoisson", "ks", "poisson", kKsSample},
          {"OKolmogorovSmirnovExponential", "ks", "exponential", kKsSample},
          {"OLillieforsNormal", "lilliefors", "normal", kLilliefors},
          {"OLillieforsUniform", "lilliefors", "uniform", kLilliefors},
          {"OLillieforsExponential", "lilliefors", "exponential", kLilliefors},
          {"OWilcoxonSignedRanks", "wilcoxon", "",
           {{"bool", "userSpecifyTestValue", Text(d::kUserSpecifyTestValue)}, {"double", "testValue", Text(d::kTestValue)}}}}},
        {"isAutomaticallyRelated", "--related", "related-samples", &AnalysisRequest::related,
         {{"RSign", "sign", "", {}},
          {"RMcNemar", "mcnemar", "", {{"string", "classFormation", d::kPairedCategories}}},
          {"RMarginalHomogeneity", "marginal-homogeneity", "", {}},
          {"RWilcoxonSignedRanks", "wilcoxon", "", {}},
          {"RHodgesLehmannEstimatePairs", "hodges-lehmann", "", {}},
          {"RCochransQ", "cochran", "", {{"string", "classFormation", d::kPairedCategories}, {"string", "typeOfMultipleComparison", d::kComparisons}}},
          {"RFriedmansTwoWayByRanks", "friedman", "", kComparisons},
          {"RKendallsCoefficient", "kendall", "", kComparisons}}},
        {"isAutomaticallyIndependent", "--independent", "independent-samples", &AnalysisRequest::independent,
         {{"IWaldWolfowitzRuns", "runs", "", {}},
          {"IHodgesLehmannEstimateIndependent", "hodges-lehmann", "", {}},
          {"IKMedian", "median", "",
           {{"string", "typeOfMultipleComparison", d::kComparisons},
            {"bool", "userSpecifyMedian", Text(d::kUserSpecifyMedian)},
            {"bool", "userSpecifyGroupRange", Text(d::kUserSpecifyGroupRange)}}},
          {"IMoses", "moses", "",
           {{"bool", "userSpecifyNumberOfOutliers", Text(d::kUserSpecifyOutliers)}, {"bool", "userSpecifyGroupList", Text(d::kUserSpecifyGroupList)}}},
          {"IMannWhitneyU", "mann-whitney", "", {{"bool", "userSpecifyGroupList", Text(d::kUserSpecifyGroupList)}}},
          {"IKolmogorovSmirnov", "ks", "", {}},
          {"IKruskalWallis", "kruskal", "", kComparisons},
          {"IJonckheereTerpstra", "jonckheere", "", {{"string", "typeOfMultipleComparison", d::kComparisons}, {"string", "orderOfHypotheses", d::kOrder}}}}},
    };
    return families;
}

// The independent-samples entries that compare two groups, and so take --groups.
bool IsTwoGroupEntry(const std::string& name) {
    // Used both to require a two-group test when --groups is given and to decide which entries
    // receive the group lists.
    static const std::set<std::string> names = {"IWaldWolfowitzRuns", "IHodgesLehmannEstimateIndependent", "IMoses",
                                                "IMannWhitneyU", "IKolmogorovSmirnov"};
    return names.count(name) != 0;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    // {"a","b","c"} gives "a, b, c"; an empty list gives "".
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string Trim(const std::string& text) {
    // Strips only spaces and tabs. "  x " gives first 2 and last 2, so substr(2, 1) is "x"; blank
    // text gives "", which callers treat as an empty name.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fixed order used both to check --distribution and to order the names in JoinForms.
const char* const kDistributions[] = {"normal", "uniform", "poisson", "exponential"};

bool Given(const AnalysisRequest& request, std::string_view option) {
    // True when the option name is among the test options, whatever its value.
    return std::any_of(request.testOptions.begin(), request.testOptions.end(), [&](const auto& given) { return given.first == option; });
}

// The distributions --distribution names (normal when it is not given).
std::vector<std::string> Distributions(const AnalysisRequest& request) {
    // Only the first --distribution counts, because the loop returns from inside it.
    for (const auto& [option, value] : request.testOptions) {
        if (option != "--distribution") continue;
        std::vector<std::string> names;
        std::stringstream stream(value);
        // Splits on commas without trimming: each piece must match a name exactly, so a space
        // after a comma makes that piece unknown.
        for (std::string name; std::getline(stream, name, ',');) {
            if (std::find(std::begin(kDistributions), std::end(kDistributions), name) == std::end(kDistributions))
                throw RequestError("--distribution \"" + name + "\" is not known; use normal, uniform, poisson or exponential");
            names.push_back(name);
        }
        return names;
    }
    return {"normal"};
}

// For the unknown-test message: each distinct alias once in table order, followed by every exact
// entry name.
std::vector<std::string> KnownNames() {
    std::vector<std::string> names;
    for (const auto& family : Families())
        for (const auto& entry : family.entries)
            if (std::find(names.begin(), names.end(), entry.alias) == names.end()) names.push_back(entry.alias);
    const auto& keys = TestEntryNames();
    names.insert(names.end(), keys.begin(), keys.end());
    return names;
}

// "normal, uniform and exponential", in the order of kDistributions.
std::string JoinForms(const std::set<std::string>& forms) {
    std::vector<std::string> names;
    for (const char* name : kDistributions)
        if (forms.count(name)) names.emplace_back(name);
    std::string text;
    // Commas between names and " and " before the last: {normal, uniform, exponential} gives
    // "normal, uniform and exponential", and one form gives just its name.
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The entries a readable name stands for in the families that have fields. "ks" is Lilliefors in
// the one-sample family with --lilliefors; ks and lilliefors test each --distribution.
void ResolveAlias(const AnalysisRequest& request, const std::string& name, std::set<std::string>& tests) {
    // Every family is searched, so an alias such as "wilcoxon" adds entries from each family that
    // has fields.
    const std::vector<std::string> distributions = Distributions(request);
    bool found = false, elsewhere = false;
    for (const auto& family : Families()) {
        const bool oneSample = family.fields == &AnalysisRequest::oneSample;
        // Only the one-sample family turns ks into lilliefors under --lilliefors; in the
        // independent family "ks" still means IKolmogorovSmirnov.
        const std::string alias = oneSample && name == "ks" && Given(request, "--lilliefors") ? "lilliefors" : name;
        const bool hasFields = !(request.*family.fields).empty();
        std::set<std::string> forms, tested;
        for (const auto& entry : family.entries) {
            if (alias != entry.alias) continue;
            // A match in a family without fields only marks elsewhere, which decides the error
            // message if no family with fields matches.
            elsewhere = elsewhere || !hasFields;
            if (!hasFields) continue;
            found = true;
            // forms collects each distribution the alias exists for, and tested collects those
            // that --distribution asked for.
            if (*entry.distribution != '\0') forms.insert(entry.distribution);
            // An entry with no distribution is added outright; one with a distribution is added
            // only when that distribution was requested.
            if (*entry.distribution == '\0') tests.insert(entry.name);
            else if (std::find(distributions.begin(), distributions.end(), entry.distribution) != distributions.end()) {
                tests.insert(entry.name);
                tested.insert(entry.distribution);
            }
        }
        // Each requested distribution must exist for the alias: lilliefors with --distribution
        // poisson throws "lilliefors has no poisson form; it tests the normal, uniform and
        // exponential distributions". Aliases without distribution forms leave forms empty and
        // skip this check.
        for (const std::string& distribution : distributions) {
            if (!forms.empty() && !tested.count(distribution))
                throw RequestError(alias + " has no " + distribution + " form; it tests the " + JoinForms(forms) + " distributions");
        }
    }
    // A match in one family with fields is enough; a match only in families without fields gets
    // the more specific message below.
    if (found) return;
    if (elsewhere) throw RequestError("test \"" + name + "\" in --tests belongs to a family whose fields were not given (--one-sample, --related or --independent)");
    throw RequestError("unknown test \"" + name + "\" in --tests; valid names: " + JoinNames(KnownNames()) + " (or \"auto\")");
}

std::set<std::string> ParseTestNames(const AnalysisRequest& request) {
    // A set, so a test named twice, or reached both by alias and by entry name, is counted once.
    std::set<std::string> names;
    std::stringstream stream(request.tests);
    std::string item;
    const auto& keys = TestEntryNames();
    // Each item is trimmed, so "ks, sign" works, while an empty item such as the middle of "a,,b"
    // throws.
    while (std::getline(stream, item, ',')) {
        const std::string name = Trim(item);
        if (name.empty()) throw RequestError("--tests \"" + request.tests + "\" holds an empty test name");
        // Exact entry names are checked before aliases.
        if (std::find(keys.begin(), keys.end(), name) != keys.end()) names.insert(name);
        else ResolveAlias(request, name, names);
    }
    // Reached when --tests is the empty string, so getline yields no item, or when the items
    // resolved to no entry.
    if (names.empty()) throw RequestError("--tests is empty; give \"auto\" or test names");
    return names;
}

// Every test option must set something of a requested test: one that applies to none would be
// silently ignored otherwise.
void CheckOptionsApply(const AnalysisRequest& request, const std::set<std::string>& tests, bool automatic) {
    // Each option, repeated ones included, must name a known TestOption that lists at least one
    // requested entry.
    for (const auto& [name, value] : request.testOptions) {
        const TestOption* option = FindTestOption(name);
        if (option == nullptr) throw RequestError("unknown test option " + name);
        if (std::any_of(option->entries.begin(), option->entries.end(), [&](const std::string& entry) { return tests.count(entry) > 0; })) continue;
        std::vector<std::string> words;
        for (const std::string& entry : option->entries) words.push_back(EntryInWords(entry));
        // In the fully automatic case the test set is empty, so any test option fails here, and
        // the message says to name the test instead.
        throw RequestError(name + " applies to no requested test: it applies to " + JoinNames(words) +
                           (automatic ? "; name the test in --tests instead of choosing automatically" : ", and --tests names none of them"));
    }
}

void CheckFieldNames(const std::vector<std::string>& fields, const char* option) {
    // Field names made only of spaces or tabs also count as empty.
    for (const auto& field : fields)
        if (Trim(field).empty()) throw RequestError(std::string(option) + " holds an empty field name");
}

void CheckLevel(const char* option, const char* element, const std::optional<double>& value) {
    // An absent level is left to the library; a given one is checked by LevelProblem for the named
    // element, and its text ends the message.
    if (!value) return;
    if (const auto problem = LevelProblem(element, *value))
        throw RequestError(std::string(option) + " " + Text(*value) + " " + *problem);
}

// Checks that need no test list, run before --tests is parsed.
void CheckRequest(const AnalysisRequest& request) {
    for (const auto& family : Families()) CheckFieldNames(request.*family.fields, family.option);
    CheckLevel("--sig", "sigLevel", request.sig);
    CheckLevel("--confidence", "confidenceLevel", request.confidence);
    if (!request.missing.empty() && request.missing != "listwise" && request.missing != "analysis")
        throw RequestError("--missing \"" + request.missing + "\" is not known; use listwise or analysis");
    // The --groups values are categories of the --group field, so that field is required.
    if (!request.groups.empty() && request.group.empty())
        throw RequestError("--groups gives two categories, but no --group field to take them from");
    // Exactly two values, both non-blank and different: "A" alone or "A,A" fails.
    if (!request.groups.empty() &&
        (request.groups.size() != 2 || Trim(request.groups[0]).empty() || Trim(request.groups[1]).empty() ||
         request.groups[0] == request.groups[1]))
        throw RequestError("--groups needs two different category values of the grouping field, such as --groups A,B");
    if (!request.userMissing.empty() && request.userMissing != "exclude" &&
        request.userMissing != "include")
        throw RequestError("--user-missing \"" + request.userMissing +
                           "\" is not known; use exclude or include");
}

// Every named test must belong to a family that has fields, and every family with fields needs
// a named test: either mismatch would otherwise silently drop part of what the user asked for.
void CheckFamiliesAgainstTests(const AnalysisRequest& request, const std::set<std::string>& tests) {
    // At least one two-group entry must be named, because Entry writes the group lists only into
    // those.
    if (!request.groups.empty() && std::none_of(tests.begin(), tests.end(), IsTwoGroupEntry))
        throw RequestError("--groups applies to the two-group tests, but --tests names none of IMannWhitneyU, "
                           "IKolmogorovSmirnov, IWaldWolfowitzRuns, IMoses, IHodgesLehmannEstimateIndependent");
    for (const auto& family : Families()) {
        std::vector<std::string> named, all;
        for (const auto& entry : family.entries) {
            all.push_back(entry.name);
            if (tests.count(entry.name)) named.push_back(entry.name);
        }
        const bool hasFields = !(request.*family.fields).empty();
        // With --one-sample x and --related a,b and --tests sign, the related family is covered
        // but the one-sample family names no test, so this throws.
        if (hasFields && named.empty())
            throw RequestError(std::string(family.option) + " gives fields, but --tests names no " +
                               family.words + " test; add one of " + JoinNames(all) +
                               ", or use --tests auto");
        // Reached when an exact entry name is given for a family that has no fields, since aliases
        // for such families already failed in ResolveAlias.
        if (!hasFields && !named.empty())
            throw RequestError("--tests names " + JoinNames(named) + ", " + family.words +
                               " test(s), but no " + family.option + " fields were given");
    }
}

// Builds the parameters document under one "parameters" root: each call appends one named
// top-level element in call order, and Finish turns the whole tree into text.
class DocumentWriter {
public:
    // root_ is declared after doc_, so doc_ already exists when this initializer appends the root
    // to it.
    DocumentWriter() : root_(doc_.append_child("parameters")) {}
    void List(const char* name, const std::vector<std::string>& items) {
        auto list = Named("list", name);
        list.append_attribute("of") = "string";
        // Each value becomes its own item child, and the list's "of" attribute says that the items
        // are strings.
        for (const auto& item : items) list.append_child("item").text() = item.c_str();
    }
    void String(const char* name, const std::string& value) { Named("string", name).text() = value.c_str(); }
    void Double(const char* name, double value) { Named("double", name).text() = Text(value).c_str(); }
    void Bool(const char* name, bool value) { Named("bool", name).text() = value ? "true" : "false"; }
    // The entry with its defaults, then the test options that apply to it, then the given groups.
    void Entry(const EntryDefaults& entry, const AnalysisRequest& request) {
        auto settings = Named("settings", entry.name);
        // The settings are set in order: the selection, then the entry's defaults, then the user's
        // options for this entry.
        SetEntrySetting(settings, "bool", "isSelected", "true");
        for (const DefaultSetting& option : entry.options) SetEntrySetting(settings, option.kind, option.name, option.value);
        for (const auto& [name, value] : request.testOptions) {
            const TestOption* option = FindTestOption(name);
            // CheckOptionsApply has already rejected unknown option names, so option is not null
            // here; only options that list this entry and have an apply function act.
            if (option->apply != nullptr && std::find(option->entries.begin(), option->entries.end(), entry.name) != option->entries.end())
                option->apply(settings, value);
        }
        // Runs after the defaults and the user's options have all been set.
        CheckGivenParameters(settings);
        // Group lists go only to two-group entries, and only when --groups was given.
        if (request.groups.empty() || !IsTwoGroupEntry(entry.name)) return;
        // Given lists replace the entry's default "userSpecifyGroupList" false.
        SetEntrySetting(settings, "bool", "userSpecifyGroupList", "true");
        // --groups A,B puts A in group1List and B in group2List, each a one-item string list.
        const char* lists[2] = {"group1List", "group2List"};
        for (std::size_t g = 0; g < 2; ++g) {
            auto list = settings.append_child("list");
            list.append_attribute("name") = lists[g];
            list.append_attribute("of") = "string";
            list.append_child("item").text() = request.groups[g].c_str();
        }
    }
    std::string Finish() const { return XmlToString(doc_); }

private:
    pugi::xml_node Named(const char* kind, const char* name) {
        // Each top-level element carries its setting's name in a name attribute, and the node is
        // returned so that callers fill in its text or children.
        auto node = root_.append_child(kind);
        node.append_attribute("name") = name;
        return node;
    }
    pugi::xml_document doc_;
    pugi::xml_node root_;
};

bool NamesLilliefors(const std::set<std::string>& tests) {
    // Matches by prefix, so any of the three OLilliefors entries counts.
    return std::any_of(tests.begin(), tests.end(),
                       [](const std::string& name) { return name.rfind("OLilliefors", 0) == 0; });
}

void WriteGlobals(DocumentWriter& writer, const AnalysisRequest& request, bool lilliefors) {
    // Only given values are written, and anything left out takes the library's default; the order
    // of these calls is the order of the globals in the document.
    if (!request.oneSample.empty()) writer.List("oneSampleVariables", request.oneSample);
    if (!request.related.empty()) writer.List("relatedVariables", request.related);
    if (!request.independent.empty()) writer.List("independentVariables", request.independent);
    // The single grouping field is written as a one-item list.
    if (!request.group.empty()) writer.List("groupVariable", {request.group});
    if (!request.caseId.empty()) writer.String("caseIDField", request.caseId);
    if (request.sig) writer.Double("sigLevel", *request.sig);
    if (request.confidence) writer.Double("confidenceLevel", *request.confidence);
    // Without it the Lilliefors Monte Carlo interval would span everything.
    if (lilliefors) writer.Double("ksSimCILevel", d::kKsSimCILevel);
    if (!request.missing.empty()) writer.String("missingTreatment", request.missing);
    if (!request.userMissing.empty()) writer.String("userMissing", request.userMissing);
}

}  // namespace

const std::vector<std::string>& TestEntryNames() {
    // Computed once, in family order and then entry order, and returned by reference to the same
    // vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& family : Families())
            for (const auto& entry : family.entries) all.push_back(entry.name);
        return all;
    }();
    return names;
}

std::vector<std::string> TestAliasLines() {
    std::vector<std::string> lines;
    for (const auto& family : Families()) {
        std::vector<std::string> aliases;
        for (const auto& entry : family.entries)
            if (std::find(aliases.begin(), aliases.end(), entry.alias) == aliases.end()) aliases.push_back(entry.alias);
        lines.push_back(std::string(family.words) + ": " + JoinNames(aliases));
    }
    return lines;
}

std::string EntryInWords(const std::string& name) {
    for (const auto& family : Families())
        for (const auto& entry : family.entries)
            if (name == entry.name) return std::string(entry.alias) + (*entry.distribution ? std::string(" ") + entry.distribution : "") + " (" + name + ")";
    return name;
}

std::string BuildParameterDocument(const AnalysisRequest& request) {
    // All checks come before any writing, so a rejected request throws RequestError and no
    // document is built.
    CheckRequest(request);
    const bool automatic = request.tests == "auto";
    // With "auto" no names are parsed and the family check is skipped, since the library picks the
    // tests.
    std::set<std::string> tests = automatic ? std::set<std::string>{} : ParseTestNames(request);
    if (!automatic) CheckFamiliesAgainstTests(request, tests);
    // Two given groups are what the automatic choice makes of a two-group field: Mann-Whitney.
    const bool givenGroups = automatic && !request.groups.empty();
    if (givenGroups) tests.insert("IMannWhitneyU");
    // Automatic with --groups counts as naming IMannWhitneyU, so options for that test are
    // accepted; otherwise automatic mode rejects every test option.
    CheckOptionsApply(request, tests, automatic && !givenGroups);

    DocumentWriter writer;
    // Lilliefors can only be named explicitly, so ksSimCILevel is never written in automatic mode.
    WriteGlobals(writer, request, NamesLilliefors(tests));
    for (const auto& family : Families()) {
        if ((request.*family.fields).empty()) continue;
        // Under "auto" with --groups, the independent family gets marker false and an explicit
        // IMannWhitneyU entry, while the other families stay automatic.
        const bool familyAutomatic = automatic && !(givenGroups && family.fields == &AnalysisRequest::independent);
        // Families without fields were skipped above and get no marker at all.
        writer.Bool(family.marker, familyAutomatic);
        if (familyAutomatic) continue;
        for (const auto& entry : family.entries)
            if (tests.count(entry.name)) writer.Entry(entry, request);
    }
    return writer.Finish();
}
