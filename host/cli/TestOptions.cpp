/*
 * Turns each command-line test option into settings on one test entry of a parameter document.
 * TestOptions() holds the table of rows, each giving the option's name, its help form, the entries
 * it applies to and an apply function, and FindTestOption looks a row up by name. Apply functions
 * check the value with Number, WholeNumber or Choice, which throw RequestError, and write through
 * SetEntrySetting, which replaces an earlier setting of the same name, so a repeated option keeps
 * its last value. CheckGivenParameters must run only after every option is applied, because --mean
 * and --sd may arrive in either order.
 */
#include "host/cli/TestOptions.h"

#include <algorithm>

#include "algcore/NumberText.h"
#include "host/cli/HostError.h"
#include "host/cli/ParamShortcuts.h"

namespace {

// Together with kLillieforsEntries, these are the entries that --distribution and --lilliefors
// apply to.
const std::vector<std::string> kKsEntries = {"OKolmogorovSmirnovNormal", "OKolmogorovSmirnovUniform", "OKolmogorovSmirnovPoisson",
                                             "OKolmogorovSmirnovExponential"};
const std::vector<std::string> kLillieforsEntries = {"OLillieforsNormal", "OLillieforsUniform", "OLillieforsExponential"};
const std::vector<std::string> kComparisonEntries = {"RCochransQ", "RFriedmansTwoWayByRanks", "RKendallsCoefficient",
                                                     "IKMedian",   "IKruskalWallis",          "IJonckheereTerpstra"};

// pugixml gives an empty string for a missing attribute, so an unnamed entry matches none of the
// test names compared against below.
std::string Name(const pugi::xml_node& entry) { return entry.attribute("name").value(); }

double Number(const char* option, const std::string& text) {
    double value = 0;
    // The message names the option and quotes the text, for example "--sd needs a number, not
    // "abc"".
    if (!ParseNumber(text, value)) throw RequestError(std::string(option) + " needs a number, not " + Quoted(text));
    return value;
}

int WholeNumber(const char* option, const std::string& text, int least) {
    const double value = Number(option, text);
    // The round trip through long long rejects fractions (2.5 becomes 2, which differs from 2.5),
    // and the upper bound keeps the cast to int in range; "-1" fails for --seed, whose least is 0.
    if (value != static_cast<double>(static_cast<long long>(value)) || value < least || value > 2147483647.0)
        throw RequestError(std::string(option) + " needs a whole number of at least " + std::to_string(least) + ", not " + Quoted(text));
    return static_cast<int>(value);
}

// The word of `choices` ({word, setting value}) that `text` names.
const char* Choice(const char* option, const std::string& text, const std::vector<std::pair<const char*, const char*>>& choices) {
    // `known` grows as words are passed, so it is complete only when nothing matches, which is the
    // only case that uses it, for example "--order "up" is not known; use increasing, decreasing".
    std::string known;
    for (const auto& [word, value] : choices) {
        if (text == word) return value;
        known += (known.empty() ? "" : ", ") + std::string(word);
    }
    throw RequestError(std::string(option) + " " + Quoted(text) + " is not known; use " + known);
}

void TestValue(pugi::xml_node entry, const std::string& value) {
    // The flag goes with the value; the number is stored through NumberToText, so the document
    // holds the parsed value rather than the user's spelling.
    SetEntrySetting(entry, "bool", "userSpecifyTestValue", "true");
    SetEntrySetting(entry, "double", "testValue", NumberToText(Number("--test-value", value)));
}

void TestProportion(pugi::xml_node entry, const std::string& value) {
    const double p = Number("--test-proportion", value);
    // The negated test also rejects NaN; the ends 0 and 1 are refused, so 0.5 passes and 1 fails.
    if (!(p > 0 && p < 1)) throw RequestError("--test-proportion " + value + " is not a proportion; give a fraction between 0 and 1, such as 0.5");
    SetEntrySetting(entry, "double", "testProbability", NumberToText(p));
}

// Binomial: a number only (the cut is otherwise the middle of the range); runs: also median, mean.
void CutPoint(pugi::xml_node entry, const std::string& value) {
    // Only ORuns takes the words median and mean; for OBinomial they reach ParseNumber and fail
    // with the binomial wording.
    const bool runs = Name(entry) == "ORuns";
    if (runs && (value == "median" || value == "mean")) {
        SetEntrySetting(entry, "string", "contVarClassFormation", value == "median" ? "cutPointMedian" : "cutPointMean");
        return;
    }
    double cut = 0;
    if (!ParseNumber(value, cut))
        throw RequestError("--cut-point needs a number" + std::string(runs ? ", median or mean" : " for the binomial test") + ", not " + Quoted(value));
    SetEntrySetting(entry, "string", "contVarClassFormation", "givenCutPoint");
    // Both tests mark the formation as givenCutPoint, but the value goes under a different key:
    // cutPointValue for runs and givenCutPoint for the binomial test.
    SetEntrySetting(entry, "double", runs ? "cutPointValue" : "givenCutPoint", NumberToText(cut));
}

// "L=2,M=1,H=1": each category with its relative expected frequency.
void Proportions(pugi::xml_node entry, const std::string& value) {
    SetEntrySetting(entry, "string", "classFormation", "givenExpectedValue");
    // An empty list is written and then found again, so that every item can be appended as a
    // settings child of it.
    SetEntrySetting(entry, "list", "custom", "");
    pugi::xml_node list = entry.find_child_by_attribute("list", "name", "custom");
    list.append_attribute("of") = "settings";
    std::size_t start = 0, count = 0;
    // Using <= runs the loop once more for the item after the last comma. For "L=2,M=1,H=1" the
    // last item ends at size 11 and start becomes 12, which ends the loop. An empty value or a
    // trailing comma gives an empty item, which fails the '=' check.
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string item = value.substr(start, comma - start);
        // rfind lets a category contain '=': "a=b=2" gives category "a=b" with weight 2. An '=' at
        // 0 means an empty category, as in "=2".
        const std::size_t equals = item.rfind('=');
        if (equals == std::string::npos || equals == 0)
            throw RequestError("--proportions needs CATEGORY=WEIGHT items such as L=2,M=1,H=1, not " + Quoted(item));
        const double weight = Number("--proportions", item.substr(equals + 1));
        // The negated test refuses zero, negative weights and NaN alike.
        if (!(weight > 0)) throw RequestError("--proportions: the weight of " + Quoted(item.substr(0, equals)) + " must be above 0");
        pugi::xml_node category = list.append_child("settings");
        SetEntrySetting(category, "string", "categoryValue", item.substr(0, equals));
        SetEntrySetting(category, "double", "expectedValue", NumberToText(weight));
        ++count;
        start = comma + 1;
    }
    // A lone item such as "L=1" gets this far with count 1.
    if (count < 2) throw RequestError("--proportions needs at least two categories");
}

void Intervals(pugi::xml_node entry, const std::string& value) {
    std::size_t start = 0;
    // Each comma-separated word turns on its own flag; a repeated word writes the same flag again,
    // flags not named are left as they were, and an empty item throws from Choice.
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const char* key = Choice("--intervals", value.substr(start, comma - start),
                                 {{"clopper-pearson", "isDoClopperPearson"}, {"jeffreys", "isDoJeffreys"}, {"likelihood", "isDoProfileLikelihood"}});
        SetEntrySetting(entry, "bool", key, "true");
        start = comma + 1;
    }
}

// A hypothesised parameter: the sample's estimate is no longer used.
void Parameter(pugi::xml_node entry, const char* option, const char* key, const std::string& value) {
    // Writing isUseSample as false is what makes CheckGivenParameters demand the distribution's
    // other parameters later.
    SetEntrySetting(entry, "bool", "isUseSample", "false");
    SetEntrySetting(entry, "double", key, NumberToText(Number(option, value)));
}

void Mean(pugi::xml_node entry, const std::string& value) { Parameter(entry, "--mean", "mean", value); }
void Sd(pugi::xml_node entry, const std::string& value) {
    // The value is parsed here to check its sign and again in Parameter to store it.
    if (!(Number("--sd", value) > 0)) throw RequestError("--sd must be above 0, not " + value);
    Parameter(entry, "--sd", "stdDev", value);
}
void Min(pugi::xml_node entry, const std::string& value) { Parameter(entry, "--min", "min", value); }
void Max(pugi::xml_node entry, const std::string& value) { Parameter(entry, "--max", "max", value); }
// Lambda writes the key "mean", the same key as --mean; it applies only to the Poisson entry,
// which matches that entry's row in CheckGivenParameters.
void Lambda(pugi::xml_node entry, const std::string& value) { Parameter(entry, "--lambda", "mean", value); }

void Samples(pugi::xml_node entry, const std::string& value) {
    // At least one sample; --seed below accepts 0.
    SetEntrySetting(entry, "int", "nsample", std::to_string(WholeNumber("--samples", value, 1)));
}
void Seed(pugi::xml_node entry, const std::string& value) { SetEntrySetting(entry, "int", "seed", std::to_string(WholeNumber("--seed", value, 0))); }

void Comparisons(pugi::xml_node entry, const std::string& value) {
    // The command words map to the document's spellings, for example pairwise becomes pairWise.
    SetEntrySetting(entry, "string", "typeOfMultipleComparison",
                    Choice("--comparisons", value, {{"none", "none"}, {"pairwise", "pairWise"}, {"stepwise", "stepWise"}}));
}

void Order(pugi::xml_node entry, const std::string& value) {
    SetEntrySetting(entry, "string", "orderOfHypotheses",
                    Choice("--order", value, {{"increasing", "orderSmallestToLargest"}, {"decreasing", "orderLargestToSmallest"}}));
}

void Outliers(pugi::xml_node entry, const std::string& value) {
    // The flag is set together with the count; a count of 0 is accepted.
    SetEntrySetting(entry, "bool", "userSpecifyNumberOfOutliers", "true");
    SetEntrySetting(entry, "int", "NumberOfOutliers", std::to_string(WholeNumber("--outliers", value, 0)));
}

// Returns a's entries followed by b's, for options that apply to both test families.
std::vector<std::string> Both(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace

const std::vector<TestOption>& TestOptions() {
    // A function-local static is built once, on the first call, so the pointers that
    // FindTestOption returns stay valid for the rest of the program. Rows with a null apply
    // function and an empty form, such as --lilliefors, take no value.
    static const std::vector<TestOption> options = {
        {"--test-value", "NUMBER", "median the one-sample Wilcoxon test tests against", {"OWilcoxonSignedRanks"}, TestValue},
        {"--test-proportion", "P", "hypothesised proportion of the binomial test's first group", {"OBinomial"}, TestProportion},
        {"--cut-point", "NUMBER|median|mean", "cut point of a continuous field (binomial: a number)", {"OBinomial", "ORuns"}, CutPoint},
        {"--proportions", "CAT=W,...", "expected proportions of the chi-square test (L=2,M=1,H=1)", {"OChiSquare"}, Proportions},
        {"--intervals", "LIST", "intervals for the binomial proportion: clopper-pearson,jeffreys,likelihood", {"OBinomial"}, Intervals},
        {"--distribution", "LIST", "distributions of ks and lilliefors: normal,uniform,poisson,exponential", Both(kKsEntries, kLillieforsEntries), nullptr},
        {"--mean", "NUMBER", "hypothesised mean of the normal or exponential distribution", {"OKolmogorovSmirnovNormal", "OKolmogorovSmirnovExponential"}, Mean},
        {"--sd", "NUMBER", "hypothesised standard deviation of the normal distribution", {"OKolmogorovSmirnovNormal"}, Sd},
        {"--min", "NUMBER", "hypothesised minimum of the uniform distribution", {"OKolmogorovSmirnovUniform"}, Min},
        {"--max", "NUMBER", "hypothesised maximum of the uniform distribution", {"OKolmogorovSmirnovUniform"}, Max},
        {"--lambda", "NUMBER", "hypothesised mean of the Poisson distribution", {"OKolmogorovSmirnovPoisson"}, Lambda},
        {"--lilliefors", "", "ks estimates the parameters, with Monte Carlo significance", Both(kKsEntries, kLillieforsEntries), nullptr},
        {"--samples", "N", "Monte Carlo samples of the Lilliefors tests", kLillieforsEntries, Samples},
        {"--seed", "S", "random seed of the Lilliefors tests", kLillieforsEntries, Seed},
        {"--comparisons", "none|pairwise|stepwise", "multiple comparisons of k-sample tests", kComparisonEntries, Comparisons},
        {"--order", "increasing|decreasing", "ordered alternative of the Jonckheere-Terpstra test", {"IJonckheereTerpstra"}, Order},
        {"--outliers", "H", "cases trimmed from each end of the Moses test's control group", {"IMoses"}, Outliers},
    };
    return options;
}

// Exact, case-sensitive comparison; an unknown name gives nullptr.
const TestOption* FindTestOption(std::string_view name) {
    for (const TestOption& option : TestOptions()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

void SetEntrySetting(pugi::xml_node entry, const char* kind, const char* name, const std::string& value) {
    // Every child whose name attribute matches is removed, whatever its element kind, so a value
    // written earlier as another kind is replaced too and duplicates cannot build up.
    for (pugi::xml_node old = entry.find_child_by_attribute("name", name); old; old = entry.find_child_by_attribute("name", name)) entry.remove_child(old);
    pugi::xml_node setting = entry.append_child(kind);
    setting.append_attribute("name") = name;
    // An empty value leaves the element without text, as the empty custom list in Proportions
    // needs.
    if (!value.empty()) setting.text() = value.c_str();
}

void CheckGivenParameters(pugi::xml_node entry) {
    const pugi::xml_node useSample = entry.find_child_by_attribute("bool", "name", "isUseSample");
    // Only an entry whose isUseSample is present and exactly "false" is checked; entries that
    // never set it return here.
    if (!useSample || std::string_view(useSample.text().get()) != "false") return;
    const std::string name = Name(entry);
    // Any other test name gets an empty list, so nothing can be missing for it.
    const std::vector<std::pair<const char*, const char*>> needed =
        name == "OKolmogorovSmirnovNormal"        ? std::vector<std::pair<const char*, const char*>>{{"mean", "--mean"}, {"stdDev", "--sd"}}
        : name == "OKolmogorovSmirnovUniform"     ? std::vector<std::pair<const char*, const char*>>{{"min", "--min"}, {"max", "--max"}}
        : name == "OKolmogorovSmirnovPoisson"     ? std::vector<std::pair<const char*, const char*>>{{"mean", "--lambda"}}
        : name == "OKolmogorovSmirnovExponential" ? std::vector<std::pair<const char*, const char*>>{{"mean", "--mean"}}
                                                  : std::vector<std::pair<const char*, const char*>>{};
    std::string missing;
    for (const auto& [key, option] : needed) {
        // Only a double child counts. A normal-distribution entry given only --mean gets the
        // message "... also needs --sd", and one given neither gets "--mean and --sd".
        if (!entry.find_child_by_attribute("double", "name", key)) missing += (missing.empty() ? "" : " and ") + std::string(option);
    }
    if (!missing.empty()) throw RequestError(name + " with given parameters also needs " + missing + " (or none of them, to use the sample's)");
}
