/*
 * Puts a result's null hypothesis into words and gives the display name of each test. Hypotheses
 * maps a condition key to a pattern and to a string of kind letters, one letter for each
 * placeholder position. HypothesisText reads each placeholder by its kind: a field index becomes a
 * field name, a list of indices becomes a joined list of names, a category index becomes a
 * category value, and any other value is shown as a number. The result goes through
 * SubstitutePlaceholders. ConditionFields uses the same table and keeps only the field-kind
 * placeholders. Category placeholders are read against the field given in placeholder 0.
 */
#include "host/present/ConditionTexts.h"

#include <map>
#include <sstream>

#include "host/present/DisplayText.h"
#include "algcore/NumberText.h"

namespace {

// What a Condition placeholder holds: F a field index, L a ";"-list of field indices, C one or a
// ";"-list of category indices of the field in %0, V a value.
struct Hypothesis {
    // One letter per placeholder position; positions beyond the string are read as plain values.
    const char* kinds;
    // Pattern with %0, %1, ... for the placeholders in order; a placeholder the pattern omits is
    // not shown.
    const char* text;
};

// Shared by several independent-samples keys, where %0 is the test field and %1 the grouping
// field.
const char* const kSameAcrossGroups = "The distribution of %0 is the same across categories of %1.";
const char* const kSameAcrossListedGroups = "The distribution of %0 is the same across the specified groups of %1.";

const std::map<std::string, Hypothesis>& Hypotheses() {
    // Built once on first call as a function-local static and then shared by every lookup.
    static const std::map<std::string, Hypothesis> table = {
        // one sample
        {"ABinaryTestVariableIsSpecified_O_Binomial_5",
         {"FCCVV", "The categories defined by %0 = %1 and %0 = %2 occur with probabilities %3 and %4."}},
        {"ACutPointIsSpecified_O_Binomial_4",
         {"FVVV", "The categories defined by %0 <= %1 and %0 > %1 occur with probabilities %2 and %3."}},
        {"CategoryListsAreSpecified_O_Binomial_5",
         {"FCCVV", "The categories defined by %0 in (%1) and %0 in (%2) occur with probabilities %3 and %4."}},
        {"ABinaryTestVariableIsSpecified_O_Binomial_2",
         {"FC", "Confidence interval for the probability that %0 = %1."}},
        {"ACutPointIsSpecified_O_Binomial_2", {"FV", "Confidence interval for the probability that %0 <= %1."}},
        {"CategoryListsAreSpecified_O_Binomial_2",
         {"FC", "Confidence interval for the probability that %0 is in (%1)."}},
        {"DefaultEqualProbabilities_O_ChiSquare_1", {"F", "The categories of %0 occur with equal probabilities."}},
        {"UserSpecifiesProbabilities_O_ChiSquare_1",
         {"F", "The categories of %0 occur with the specified probabilities."}},
        {"ACutPointIsSpecified_O_Runs_2",
         {"FV", "The sequence of values of %0 below %1 and at or above %1 is random."}},
        {"ABinaryTestVariableIsSpecified_O_Runs_3",
         {"FCC", "The sequence of values defined by %0 = %1 and %0 = %2 is random."}},
        {"CategoryListsAreSpecified_O_Runs_3",
         {"FCC", "The sequence of values defined by %0 in (%1) and the other values of %0 is random."}},
        {"NormalDistribution_O_KolmogorovSmirnov_3",
         {"FVV", "The distribution of %0 is normal with mean %1 and standard deviation %2."}},
        {"UniformDistribution_O_KolmogorovSmirnov_3",
         {"FVV", "The distribution of %0 is uniform between %1 and %2."}},
        {"ExponentialDistribution_O_KolmogorovSmirnov_2",
         {"FV", "The distribution of %0 is exponential with mean %1."}},
        {"PoissonDistribution_O_KolmogorovSmirnov_2", {"FV", "The distribution of %0 is Poisson with mean %1."}},
        {"NormalDistribution_O_Lilliefors_3",
         {"FVV", "The distribution of %0 is normal with mean %1 and standard deviation %2."}},
        {"UniformDistribution_O_Lilliefors_3", {"FVV", "The distribution of %0 is uniform between %1 and %2."}},
        {"ExponentialDistribution_O_Lilliefors_2", {"FV", "The distribution of %0 is exponential with mean %1."}},
        {"O_WilcoxonSignedRanks_2", {"FV", "The median of %0 equals %1."}},
        // related samples
        {"R_Sign_2", {"FF", "The median of the differences between %0 and %1 equals 0."}},
        {"R_WilcoxonSignedRanks_2", {"FF", "The median of the differences between %0 and %1 equals 0."}},
        {"AllDistinctValuesUsed_R_McNemar_2",
         {"FF", "Changes between %0 and %1 are equally likely in both directions."}},
        {"CategoryListsAreSpecified_R_McNemar_2",
         {"FF", "Changes between %0 and %1 (with the specified success categories) are equally likely in both "
                "directions."}},
        {"AllDistinctValuesUsed_R_MarginalHomogeneity_2",
         {"FF", "The marginal distributions of %0 and %1 are the same."}},
        {"DefaultAllDistinctValuesUsed_R_CochransQ_1",
         {"L", "The distributions of %0 are the same (equal proportions of success)."}},
        {"CategoryListsAreSpecified_R_CochransQ_1",
         {"L", "The proportions of the specified success categories are the same across %0."}},
        {"R_FriedmansTwoWayByRanks_1", {"L", "The distributions of %0 are the same."}},
        {"R_KendallsCoefficient_1", {"L", "The distributions of %0 are the same (no agreement among the rankings)."}},
        {"R_HodgesLehman_2", {"FF", "Median of the differences between %0 and %1 (Hodges-Lehmann estimate)."}},
        // independent samples
        {"DefaultAllDistinctValuesUsed_I_MannWhitneyU_2", {"FF", kSameAcrossGroups}},
        {"CategoryListsAreSpecified_I_MannWhitneyU_2", {"FF", kSameAcrossListedGroups}},
        {"DefaultAllDistinctValuesUsed_I_KolmogorovSmirnov_2", {"FF", kSameAcrossGroups}},
        {"CategoryListsAreSpecified_I_KolmogorovSmirnov_2", {"FF", kSameAcrossListedGroups}},
        {"DefaultAllDistinctValuesUsed_I_WaldWolfowitzRuns_2", {"FF", kSameAcrossGroups}},
        {"CategoryListsAreSpecified_I_WaldWolfowitzRuns_2", {"FF", kSameAcrossListedGroups}},
        {"DefaultAllDistinctValuesUsed_I_Moses_2", {"FF", "The range of %0 is the same across categories of %1."}},
        {"CategoryListsAreSpecified_I_Moses_2",
         {"FF", "The range of %0 is the same across the specified groups of %1."}},
        {"DefaultAllDistinctValuesUsed_I_Median_2",
         {"FF", "The medians of %0 are the same across categories of %1."}},
        {"CategoryListsAreSpecified_I_Median_2",
         {"FF", "The proportion of %0 above the specified median is the same across categories of %1."}},
        {"DefaultAllDistinctValuesUsed_I_KruskalWallis_2", {"FF", kSameAcrossGroups}},
        {"DefaultAllDistinctValuesUsed_I_JonckheereTerpstra_2", {"FF", kSameAcrossGroups}},
        {"CategoryListsAreSpecified_I_JonckheereTerpstra_2 ", {"FF", kSameAcrossListedGroups}},
        {"AllDistinctValuesUsed_I_HodgesLehman_2",
         {"FF", "Difference in location of %0 between the two categories of %1 (Hodges-Lehmann estimate)."}},
    };
    // Keys must match the result's condition key exactly, since lookups use find and count with no
    // normalising.
    return table;
}

std::vector<std::string> SplitSemicolons(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    // Splits at each ';'. "1;2" gives "1" and "2"; an empty text gives no items, and "1;;2" gives
    // an empty middle item.
    for (std::string item; std::getline(stream, item, ';');) items.push_back(item);
    return items;
}

bool AsIndex(const std::string& text, long& index) {
    double value = 0;
    // Only whole numbers qualify: "3" gives 3, while "2.5" or a name is rejected and `index` is
    // left untouched.
    if (!ParseNumber(text, value) || value != static_cast<double>(static_cast<long>(value))) return false;
    index = static_cast<long>(value);
    return true;
}

std::string FieldName(const std::string& text, const FieldDictionary& fields) {
    long index = 0;
    // A non-index value is shown as a value, not as a field.
    if (!AsIndex(text, index)) return DisplayValue(text);
    const auto found = fields.names.find(index);
    // A whole number with no name in the dictionary is shown as "field 7", so it still reads as a
    // field.
    return found == fields.names.end() ? "field " + text : found->second;
}

// A category index of a categorical field as its value; a code the field lacks (-1) or a field
// without categories leaves the number as it is.
std::string CategoryValue(const std::string& text, long field, const FieldDictionary& fields) {
    long index = 0;
    const auto categories = fields.categories.find(field);
    // Both the field's categories and a whole-number code are needed; otherwise the value is shown
    // as a number.
    if (categories == fields.categories.end() || !AsIndex(text, index)) return DisplayValue(text);
    const auto found = categories->second.find(index);
    return found == categories->second.end() ? DisplayValue(text) : found->second;
}

std::string JoinShown(const std::vector<std::string>& items) {
    std::string out;
    for (size_t k = 0; k < items.size(); ++k)
        out += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return out;
}

std::string JoinCommas(const std::vector<std::string>& items) {
    std::string out;
    // Plain comma list with no "and", used for category lists.
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

std::string ShowPlaceholder(char kind, const std::string& value, long field, const FieldDictionary& fields) {
    // A missing placeholder reads "n/a" whatever its kind.
    if (value == "__MISSING__") return "n/a";
    std::vector<std::string> shown;
    switch (kind) {
        case 'F': return FieldName(value, fields);
        case 'L':
            for (const auto& item : SplitSemicolons(value)) shown.push_back(FieldName(item, fields));
            return JoinShown(shown);
        case 'C':
            for (const auto& item : SplitSemicolons(value)) shown.push_back(CategoryValue(item, field, fields));
            // Each category of a ';'-list is read against the field in placeholder 0.
            return JoinCommas(shown);
        default: return DisplayValue(value);
    }
}

}  // namespace

std::vector<std::string> ConditionFields(const std::string& key, const std::vector<std::string>& placeholders,
                                         const FieldDictionary& fields) {
    std::vector<std::string> names;
    const auto found = Hypotheses().find(key);
    // An unknown key yields no fields, which makes AskedOrder's first field empty for such a
    // result.
    if (found == Hypotheses().end()) return names;
    const std::string kinds = found->second.kinds;
    for (size_t k = 0; k < placeholders.size() && k < kinds.size(); ++k) {
        // Missing placeholders are skipped, so the names stay in placeholder order without gaps.
        if (placeholders[k] == "__MISSING__") continue;
        // Only F and L positions name fields; category and value positions are ignored.
        if (kinds[k] == 'F') names.push_back(FieldName(placeholders[k], fields));
        if (kinds[k] == 'L')
            for (const auto& item : SplitSemicolons(placeholders[k])) names.push_back(FieldName(item, fields));
    }
    return names;
}

// Tells whether a key has its own pattern, as opposed to the generic text HypothesisText falls
// back to.
bool HasHypothesisText(const std::string& key) { return Hypotheses().count(key) > 0; }

std::string HypothesisText(const std::string& key, const std::vector<std::string>& placeholders,
                           const FieldDictionary& fields) {
    const auto found = Hypotheses().find(key);
    // Unknown key: the key and its raw values, for example Hypothesis "K" on 3, 4. With no
    // placeholders, just Hypothesis "K".
    if (found == Hypotheses().end()) {
        std::string out = "Hypothesis \"" + key + "\"";
        for (size_t k = 0; k < placeholders.size(); ++k) out += (k ? ", " : " on ") + DisplayValue(placeholders[k]);
        return out + ".";
    }
    const std::string kinds = found->second.kinds;
    long field = -1;
    // The field for category placeholders is placeholder 0 when it is a whole number; otherwise
    // -1, and CategoryValue then shows the codes as numbers.
    if (!placeholders.empty()) AsIndex(placeholders[0], field);
    std::vector<std::string> shown;
    for (size_t k = 0; k < placeholders.size(); ++k)
        shown.push_back(ShowPlaceholder(k < kinds.size() ? kinds[k] : 'V', placeholders[k], field, fields));
    // Example: key R_Sign_2 with placeholders "3" and "4", fields 3 and 4 named A and B, gives
    // "The median of the differences between A and B equals 0."
    return SubstitutePlaceholders(found->second.text, shown);
}

std::string TestDisplayName(const std::string& algorithm) {
    // Keys are the algorithm names results carry; built once on first call.
    static const std::map<std::string, std::string> names = {
        {"OBinomial", "One-sample binomial test"},
        {"OEstimateConfidenceInterval", "Confidence interval for a proportion"},
        {"OChiSquare", "One-sample chi-square test"},
        {"ORuns", "One-sample runs test"},
        {"OKolmogorovSmirnov", "One-sample Kolmogorov-Smirnov test"},
        {"OKolmogorovSmirnovNormal", "One-sample Kolmogorov-Smirnov test (normal)"},
        {"OKolmogorovSmirnovUniform", "One-sample Kolmogorov-Smirnov test (uniform)"},
        {"OKolmogorovSmirnovPoisson", "One-sample Kolmogorov-Smirnov test (Poisson)"},
        {"OKolmogorovSmirnovExponential", "One-sample Kolmogorov-Smirnov test (exponential)"},
        {"OLilliefors", "Lilliefors test (Monte Carlo)"},
        {"OLillieforsNormal", "Lilliefors test (normal)"},
        {"OLillieforsUniform", "Lilliefors test (uniform)"},
        {"OLillieforsExponential", "Lilliefors test (exponential)"},
        {"OWilcoxonSignedRanks", "One-sample Wilcoxon signed-rank test"},
        {"RSign", "Related-samples sign test"},
        {"RMcNemar", "Related-samples McNemar test"},
        {"RMarginalHomogeneity", "Related-samples marginal homogeneity test"},
        {"RWilcoxonSignedRanks", "Related-samples Wilcoxon signed-rank test"},
        {"RHodgesLehmannEstimatePairs", "Related-samples Hodges-Lehmann median difference"},
        {"RCochransQ", "Related-samples Cochran's Q test"},
        {"RFriedmansTwoWayByRanks", "Related-samples Friedman's two-way analysis of variance by ranks"},
        {"RKendallsCoefficient", "Related-samples Kendall's coefficient of concordance"},
        {"IWaldWolfowitzRuns", "Independent-samples Wald-Wolfowitz runs test"},
        {"IHodgesLehmannEstimateGroups", "Independent-samples Hodges-Lehmann median difference"},
        {"IMedian", "Independent-samples median test"},
        {"IMoses", "Independent-samples Moses test of extreme reaction"},
        {"IMannWhitneyU", "Independent-samples Mann-Whitney U test"},
        {"IKolmogorovSmirnov", "Independent-samples Kolmogorov-Smirnov test"},
        {"IKruskalWallis", "Independent-samples Kruskal-Wallis test"},
        {"IJonckheereTerpstra", "Independent-samples Jonckheere-Terpstra test for ordered alternatives"},
    };
    const auto found = names.find(algorithm);
    // An unknown name is shown as the algorithm name itself, so a new test still gets a label.
    return found == names.end() ? algorithm : found->second;
}
