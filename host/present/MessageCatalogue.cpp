/*
 * Turns a library message code and its arguments into an English sentence. Lookup finds the code's
 * pattern in a fixed table. Readable prepares each argument: it splits lists, shortens numbers
 * through DisplayValue and, for the codes whose argument names tests, replaces the library's test
 * labels with words. MessageText then substitutes the prepared arguments into the pattern. A code
 * missing from the table still yields a sentence that names the code, and any argument the pattern
 * does not mention is appended in parentheses, so no argument the library sent is lost.
 */
#include "host/present/MessageCatalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/present/DisplayText.h"

namespace {

// One catalogue row: a code the library reports and the sentence shown for it.
struct Entry {
    int code;
    // A pattern for SubstitutePlaceholders: %0, %1, ... take the message's arguments in order, and
    // a '%' not followed by a digit, as in "(%1%)", stays literal.
    const char* text;
};

// Small codes are the library's call results; six-digit codes its analysis (22xxxx) and
// component (24xxxx) messages.
const Entry kEntries[] = {
    {1, "The analysis was cancelled before it finished."},
    {2, "The library was called without a valid component, or the host could not supply the data records."},
    {6, "The analysis could not be set up or has no results; see the messages above."},
    {9, "The library's messages could not be read: there is no component."},
    {13, "The text buffer for the module information is too small."},
    {15, "The module information could not be produced."},

    {220001, "No test was requested: select at least one test, or let the tests be chosen automatically."},
    {220002, "The analysis ran out of memory."},
    {220003, "There are no valid cases for this test: every record is missing or has zero weight."},
    {220004, "A field has a measurement level the analysis cannot use."},
    {220005, "The analysis received no data to read."},
    {220007, "A probability or significance could not be computed for these data."},
    {220008, "The frequency weight field cannot also be an analysis field."},
    {220009, "Fields for independent-samples tests were given without a grouping field."},
    {220010, "No analysis fields were given."},
    {220011, "An analysis field is not in the data."},
    {220012, "The analysis had to stop because of an internal failure (out of memory or an unexpected error)."},
    {220013, "In the stepwise comparisons, sample %0 forms a homogeneous subset by itself."},
    {220014, "No selected related-samples test uses continuous fields, so these fields were not tested: %0."},
    {220015, "No selected related-samples test uses ordinal fields, so these fields were not tested: %0."},
    {220016, "No selected related-samples test uses nominal fields, so these fields were not tested: %0."},
    {220018, "These related-samples tests did not get a number of ordinal fields they can use (two for McNemar and "
             "marginal homogeneity, at least two for Cochran's Q): %0."},
    {220019, "These related-samples tests did not get a number of nominal fields they can use (two for McNemar, at "
             "least two for Cochran's Q): %0."},
    {220020, "These related-samples tests found no fields of a measurement level they can use: %0."},
    {220021, "The chi-square test needs categorical fields; these continuous fields were not tested by it: %0."},
    {220022, "These one-sample tests found no field they can use: %0."},
    {220023, "These fields were left out of the tests that cannot use them: %0 (tests: %1)."},
    {220024, "The grouping field %0 is not categorical, so no independent-samples test was run."},
    {220025, "These fields cannot be used in independent-samples tests (they are nominal, text, or ordinal without "
             "numeric values): %0."},
    {220026, "A frequency weight is larger than 2147483647."},
    {220027, "These related-samples tests did not get the number of continuous or ordinal fields they need (exactly "
             "two for the sign, Wilcoxon and Hodges-Lehmann tests, at least two for Friedman's and Kendall's): %0."},
    {220028, "These test entries of the parameter document are not known and were passed over: %0."},

    {220101, "The runs test's options are missing or its class formation is not valid."},
    {220103, "Field %0 of the runs test is not in the data."},
    {220109, "The categories given for the runs test are not valid."},
    {220110, "The runs test needs a cut point value."},
    {220111, "The runs test on field %0 needs a field with exactly two categories."},
    {220112, "The runs test cannot be computed: all cases fall in one of the two groups."},

    {220201, "A required setting of the test is missing or has a value it cannot use."},
    {220203, "The chi-square test was given no field."},
    {220204, "The chi-square test needs a categorical field; field %0 is not categorical."},
    {220209, "The chi-square test needs at least two categories (field %0)."},
    {220211, "%0 cells (%1%) have expected frequencies less than 5. The minimum expected cell frequency is %2."},
    {220212, "The expected values do not fit the categories: each category must be valid and each expected value "
             "greater than 0."},
    {220213, "The chi-square test compared %0 categories, more than a table of them can show; if the field holds "
             "measurements rather than categories, declare it continuous."},

    {220303, "The Kolmogorov-Smirnov test was given no field."},
    {220304, "The Kolmogorov-Smirnov test needs a continuous field; field %0 is not continuous."},
    {220305, "The Kolmogorov-Smirnov significance could not be computed."},
    {220308, "A value outside the range of the hypothesised distribution was excluded from the Kolmogorov-Smirnov "
             "test."},
    {220309, "The Poisson mean is 100000 or more; the normal approximation to the Poisson distribution was used."},
    {220310, "No value lies within the given range of the uniform distribution, so the Kolmogorov-Smirnov test "
             "cannot be computed."},
    {220311, "Values outside the range of the hypothesised distribution (total weight %0) were counted as evidence "
             "against it in the Kolmogorov-Smirnov test."},
    {220312, "The Kolmogorov-Smirnov test against a Poisson distribution needs a mean above 0 and values that are "
             "non-negative whole numbers."},
    {220313, "The Kolmogorov-Smirnov test against an exponential distribution needs a mean above 0 and at least one "
             "non-negative value."},
    {220315, "The Kolmogorov-Smirnov test against a normal distribution needs a standard deviation above 0."},
    {220316, "The Kolmogorov-Smirnov test against a uniform distribution needs a minimum below the maximum."},

    {220701, "The groups of the Mann-Whitney test are not defined correctly: a given group value is not a category of "
             "the grouping field, or a group list is missing."},
    {220703, "Field %0 of the Mann-Whitney test is not in the data."},
    {220706, "The Mann-Whitney test has no descriptive results for its fields."},
    {220709, "The Mann-Whitney test needs a grouping field with exactly two observed groups."},
    {220710, "A category was given for both groups of the Mann-Whitney test."},
    {220711, "One of the two groups of the Mann-Whitney test has no cases."},
    {220712, "The Mann-Whitney test was given no test field."},
    {220713, "The Mann-Whitney test was given no grouping field."},
    {220714, "The Mann-Whitney test needs a categorical grouping field; field %0 is not categorical."},
    {220715, "The Mann-Whitney test needs a continuous test field; field %0 is not continuous."},

    {220801, "The one-sample Wilcoxon test needs a hypothesised median (test value)."},
    {220803, "Field %0 of the one-sample Wilcoxon test is not in the data."},
    {220812, "The one-sample Wilcoxon test was given no field."},
    {220815, "The one-sample Wilcoxon test needs a continuous field; field %0 is not continuous."},

    {220903, "Field %0 of the sign test is not in the data."},
    {220912, "The sign test was given no fields."},
    {220915, "The sign test needs continuous fields; field %0 is not continuous."},
    {220916, "The exact significance is shown because there are fewer than 26 non-zero differences."},
    {220917, "The sign test compares exactly two fields; it was given more."},
    {220918, "The sign test needs exactly two different fields."},

    {221003, "Field %0 of the Wilcoxon matched-pairs test is not in the data."},
    {221004, "The Wilcoxon matched-pairs test needs continuous fields; field %0 is not continuous."},
    {221009, "The Wilcoxon matched-pairs test needs exactly two fields."},
    {221010, "The Wilcoxon matched-pairs test was given no fields."},

    {221101, "The Moses test's options are not valid: the number of outliers is missing, or the groups are not "
             "defined correctly (a given group value is not a category of the grouping field, or a group list is "
             "missing)."},
    {221103, "Field %0 of the Moses test is not in the data."},
    {221106, "The Moses test has no descriptive results for its fields."},
    {221109, "The Moses test needs a grouping field with exactly two observed groups."},
    {221110, "A category was given for both groups of the Moses test."},
    {221111, "One of the two groups of the Moses test has no cases."},
    {221112, "The Moses test was given no test field."},
    {221113, "The Moses test was given no grouping field."},
    {221114, "The Moses test needs a categorical grouping field; field %0 is not categorical."},
    {221115, "The Moses test needs a continuous test field; field %0 is not continuous."},
    {221116, "The number of outliers the Moses test trims must be at least 1."},
    {221117, "%0 outliers from each end is too many for a control group of %1 cases; fewer were trimmed."},

    {221203, "Field %0 of Cochran's Q test is not in the data."},
    {221206, "Cochran's Q test has no descriptive results for its fields."},
    {221209, "Cochran's Q test needs dichotomous fields that share the same two categories."},
    {221210, "Cochran's Q test cannot be computed: no listed success category occurs, or the fields show no "
             "contrast."},
    {221213, "Cochran's Q test: the fields hold more than two distinct values between them."},
    {221214, "Cochran's Q test needs at least two fields."},
    {221215, "Cochran's Q test was given no fields."},
    {221216, "The options of Cochran's Q test are not valid."},
    {221217, "Stepwise comparisons need at least three fields; they were not performed."},
    {221219, "Pairwise comparisons need at least three fields; they were not performed."},

    {221303, "The binomial test cannot use field %0: its measurement level does not suit the test."},
    {221304, "The options of the binomial test are not valid."},
    {221306, "The binomial test has no category counts for its field."},
    {221309, "The binomial test needs a field with two categories when the groups come from the data; give the "
             "categories of the first group, or use the chi-square test."},
    {221310, "The binomial test found no cases in the field's categories."},
    {221311, "The test proportion %0 is greater than the observed proportion of the first group; the one-tailed "
             "significance is for a proportion below %0."},
    {221314, "The binomial test was given no field."},
    {221317, "The test proportion of the binomial test must lie strictly between 0 and 1."},

    {221401, "The groups of the Wald-Wolfowitz runs test are not valid: a given group value is not a category of the "
             "grouping field, or a group list is missing."},
    {221403, "Field %0 of the Wald-Wolfowitz runs test is not in the data."},
    {221404, "The Wald-Wolfowitz runs test needs a continuous test field and a categorical grouping field (field "
             "%0 does not fit)."},
    {221406, "The Wald-Wolfowitz runs test has no descriptive results for its fields."},
    {221409, "The Wald-Wolfowitz runs test needs a grouping field with exactly two observed groups."},
    {221410, "One of the two groups of the Wald-Wolfowitz runs test has no cases."},
    {221411, "The Wald-Wolfowitz runs test was given no test field."},
    {221412, "The Wald-Wolfowitz runs test was given no grouping field."},
    {221413, "%0 runs of tied values span both groups (%1 cases); the number of runs is given as a minimum and a "
             "maximum."},

    {221503, "The confidence interval for a proportion cannot use field %0: its measurement level does not suit."},
    {221504, "The options of the confidence interval for a proportion are not valid."},
    {221506, "The confidence interval for a proportion has no category counts for its field."},
    {221509, "The confidence interval for a proportion needs a field with two categories when the groups come from "
             "the data."},
    {221510, "The confidence interval for a proportion found no cases in the field's categories."},
    {221513, "The confidence interval for a proportion was given no field."},

    {221603, "McNemar's test was given no fields."},
    {221605, "The exact significance of McNemar's test could not be computed."},
    {221606, "McNemar's test has no descriptive results for its fields."},
    {221609, "McNemar's test needs two dichotomous fields with the same two categories."},
    {221610, "McNemar's test: the two fields hold more than two distinct values between them."},
    {221611, "McNemar's test: none of the given success categories occurs in the data."},
    {221612, "The exact significance is shown because fewer than 26 cases changed category."},
    {221613, "The options of McNemar's test are not valid."},
    {221614, "McNemar's test needs exactly two fields."},

    {221701, "The marginal homogeneity test has no category scores for its fields."},
    {221703, "The marginal homogeneity test was given no fields."},
    {221709, "The options of the marginal homogeneity test are not valid."},
    {221710, "The marginal homogeneity test needs categorical fields; field %0 is not categorical."},
    {221711, "The marginal homogeneity test needs exactly two fields."},

    {221801, "The multiple-comparison option of Friedman's test is not valid; use none, pairWise or stepWise."},
    {221803, "Field %0 of Friedman's test is not in the data."},
    {221804, "Friedman's test needs continuous fields; field %0 is not continuous."},
    {221809, "Friedman's test needs at least two fields."},
    {221811, "Friedman's test was given no fields."},
    {221815, "Pairwise comparisons need at least three fields; they were not performed."},
    {221816, "Stepwise comparisons need at least three fields; they were not performed."},

    {221901, "The multiple-comparison option of Kendall's W is not valid; use none, pairWise or stepWise."},
    {221903, "Field %0 of Kendall's W is not in the data."},
    {221904, "Kendall's W needs continuous fields; field %0 is not continuous."},
    {221909, "Kendall's W needs at least two fields."},
    {221911, "Kendall's W was given no fields."},
    {221915, "Pairwise comparisons need at least three fields; they were not performed."},
    {221916, "Stepwise comparisons need at least three fields; they were not performed."},

    {222001, "The options of the two-sample Kolmogorov-Smirnov test are not valid: the significance level is "
             "missing, only one group list was given, or a given group value is not a category of the grouping "
             "field."},
    {222003, "The test field of the two-sample Kolmogorov-Smirnov test is missing or not in the data."},
    {222005, "The significance of the two-sample Kolmogorov-Smirnov test could not be computed."},
    {222009, "The two-sample Kolmogorov-Smirnov test needs a grouping field with exactly two groups."},
    {222010, "One of the two groups of the Kolmogorov-Smirnov test has no cases."},
    {222011, "A case belongs to neither group of the two-sample Kolmogorov-Smirnov test and was not counted."},
    {222012, "The two-sample Kolmogorov-Smirnov test needs a continuous test field; field %0 is not continuous."},
    {222013, "The two-sample Kolmogorov-Smirnov test needs a categorical grouping field; field %0 is not "
             "categorical."},

    {222101, "The multiple-comparison option of the Kruskal-Wallis test is not valid; use none, pairWise or "
             "stepWise."},
    {222103, "A field of the Kruskal-Wallis test is missing or not in the data."},
    {222109, "The Kruskal-Wallis test needs a continuous test field; field %0 is not continuous."},
    {222110, "The Kruskal-Wallis test needs a categorical grouping field; field %0 is not categorical."},
    {222111, "The Kruskal-Wallis statistic is adjusted for ties; its significance is asymptotic (chi-square)."},
    {222112, "The Kruskal-Wallis test needs at least two groups with data."},
    {222115, "The Kruskal-Wallis test needs a grouping field with at least two groups."},
    {222116, "Stepwise comparisons need at least three groups with data; they were skipped."},
    {222118, "Pairwise comparisons need at least three groups with data; they were skipped."},
    {222119, "The range of groups of the Kruskal-Wallis test is not valid at %0: give two values that the grouping "
             "field has, the lower first."},

    {222203, "Field %0 of the Jonckheere-Terpstra test is not in the data."},
    {222206, "The Jonckheere-Terpstra test has no descriptive results for its fields."},
    {222210, "A group of this comparison has no cases, so the comparison cannot be made."},
    {222215, "The Jonckheere-Terpstra test was given no test field."},
    {222216, "The Jonckheere-Terpstra test was given no grouping field."},
    {222217, "The Jonckheere-Terpstra test needs a categorical grouping field; field %0 is not categorical."},
    {222218, "The Jonckheere-Terpstra test needs a continuous test field; field %0 is not continuous."},
    {222220, "The Jonckheere-Terpstra test needs a grouping field with at least two groups."},
    {222221, "Stepwise comparisons need at least three groups; they were not performed."},
    {222223, "Pairwise comparisons need at least three groups; they were not performed."},
    {222224, "The range of groups of the Jonckheere-Terpstra test is not valid at %0: give two values that the "
             "grouping field has, the lower first."},

    {222303, "Field %0 of the median test is not in the data."},
    {222306, "The median test has no descriptive results for its fields."},
    {222315, "The median test was given no test field."},
    {222316, "The median test was given no grouping field."},
    {222317, "The median test needs a categorical grouping field; field %0 is not categorical."},
    {222318, "The median test needs a continuous test field; field %0 is not continuous."},
    {222319, "The median test needs at least two groups with data."},
    {222320, "The median test needs a grouping field with at least two groups."},
    {222322, "The median test needs the median value it was told to use."},
    {222324, "The median test cannot be computed: every value lies above the median."},
    {222325, "The median test cannot be computed: every value lies at or below the median."},
    {222326, "Some expected cell counts are below 1; the chi-square significance may not be reliable."},
    {222327, "More than a quarter of the cells have expected counts below 5; the chi-square significance may not be "
             "reliable."},
    {222328, "Pair %0 cannot be compared: every value lies at or below the median."},
    {222329, "Pair %0 cannot be compared: every value lies above the median."},
    {222331, "Subset %0 cannot be tested in the stepwise comparisons: every value lies at or below the median."},
    {222332, "Subset %0 cannot be tested in the stepwise comparisons: every value lies above the median."},
    {222333, "Pair %0 cannot be compared: fewer than two of its groups have data."},
    {222334, "Subset %0 cannot be tested in the stepwise comparisons: fewer than two of its groups have data."},
    {222335, "Stepwise comparisons need at least three groups; they were not performed."},
    {222337, "Pairwise comparisons need at least three groups; they were not performed."},
    {222338, "The range of groups of the median test is not valid at %0: give two values that the grouping field "
             "has, the lower first."},

    {222403, "Field %0 of the Hodges-Lehmann estimate for related samples is not in the data."},
    {222404, "The Hodges-Lehmann estimate for related samples needs continuous fields; field %0 is not continuous."},
    {222409, "The Hodges-Lehmann estimate for related samples needs exactly two fields."},
    {222410, "The Hodges-Lehmann estimate for related samples was given no fields."},

    {222503, "Field %0 of the Hodges-Lehmann estimate for independent samples is not in the data."},
    {222504, "The Hodges-Lehmann estimate for independent samples needs a continuous test field and a categorical "
             "grouping field (field %0 does not fit)."},
    {222506, "The Hodges-Lehmann estimate for independent samples has no descriptive results for its fields."},
    {222509, "The Hodges-Lehmann estimate for independent samples needs a grouping field with exactly two observed "
             "groups, or two given groups whose values are categories of the grouping field."},
    {222510, "The Hodges-Lehmann estimate for independent samples was given no test field."},
    {222511, "The Hodges-Lehmann estimate for independent samples was given no grouping field."},

    {222601, "An argument of the Lilliefors test is out of range."},
    {222602, "The Lilliefors test was given no values with weights."},
    {222603, "The Lilliefors test was given no field."},
    {222604, "The Lilliefors test needs a continuous field; field %0 is not continuous."},
    {222608, "A negative value was excluded from the Lilliefors test against an exponential distribution."},
    {222609, "The Lilliefors test was given value and weight lists of different lengths."},
    {222610, "No value lies within the range of the uniform distribution, so the Lilliefors test cannot be "
             "computed."},
    {222611, "Values outside the range of the uniform distribution were excluded from the Lilliefors test (total "
             "weight %0)."},
    {222612, "The Lilliefors test was given no weights, or weights that sum to 0."},
    {222613, "The Lilliefors test against an exponential distribution needs a mean above 0 and at least one "
             "non-negative value."},
    {222614, "Negative values were excluded from the Lilliefors test against an exponential distribution (total "
             "weight %0)."},
    {222615, "The Lilliefors test against a normal distribution needs a standard deviation above 0."},
    {222616, "The Lilliefors test against a uniform distribution needs a minimum below the maximum."},

    {240001, "The analysis component could not be created."},
    {240004, "The list of fields could not be built from the data description."},
    {240037, "The analysis read no records: the data are empty, or every record was dropped for missing values or "
             "unusable weights."},
    {240050, "The parameter document is missing or malformed: it must be a <parameters> document of string, double, "
             "int, bool, list and settings elements, each with a name."},
    {240051, "The description of the data (the data model) could not be read."},
    {240052, "The host could not deliver a record, or delivered one that does not fit the description of the data."},
};

// The library names tests in its warnings by these labels.
const std::map<std::string, std::string>& TestLabels() {
    // Keys are the test labels as the library writes them in a warning argument; values are the
    // words put in their place. A label missing here is passed through DisplayValue, which leaves
    // non-numeric text unchanged. Built once on first call.
    static const std::map<std::string, std::string> labels = {
        {"Binomial", "binomial"},
        {"ChiSquare", "chi-square"},
        {"Runs", "runs"},
        {"KolmogorovSmirnov", "Kolmogorov-Smirnov"},
        {"Lilliefors", "Lilliefors"},
        {"WilcoxonSignedRanks", "Wilcoxon signed-rank"},
        {"Sign", "sign"},
        {"McNemar", "McNemar"},
        {"MarginalHomogeneity", "marginal homogeneity"},
        {"HodgesLehmannEstimatePairs", "Hodges-Lehmann (related samples)"},
        {"CochransQ", "Cochran's Q"},
        {"FriedmansTwoWayByRanks", "Friedman"},
        {"KendallsCoefficient", "Kendall's W"},
    };
    return labels;
}

// The (code, argument) pairs whose argument is a list of test labels.
bool HoldsTestLabels(int code, size_t argument) {
    // For these codes the first argument (index 0) is a list of test labels, which fills the "%0"
    // of their patterns.
    static const std::set<int> codes = {220018, 220019, 220020, 220022, 220027};
    // Code 220023 carries fields in argument 0 and tests in argument 1, matching its "%0 (tests:
    // %1)"; every other code and argument position is treated as plain values.
    return (codes.count(code) && argument == 0) || (code == 220023 && argument == 1);
}

// Splits at each two-character separator " ," (a space, then a comma). Text without one, including
// empty text, gives one item, so an argument that is not a list passes through whole. Example:
// "Sign ,McNemar" gives "Sign" and "McNemar".
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    // start moves past both separator characters, so the next search begins at the following item.
    for (size_t at; (at = list.find(" ,", start)) != std::string::npos; start = at + 2)
        items.push_back(list.substr(start, at - start));
    // The text after the last separator, or the whole text, is the final item; it is added even
    // when empty.
    items.push_back(list.substr(start));
    return items;
}

// Prepares argument `index` of message `code` for display; `index` matters because only some
// positions hold test labels.
std::string Readable(int code, size_t index, const std::string& argument) {
    std::string out;
    for (const auto& item : SplitList(argument)) {
        // Numbers are shortened first; a label match below replaces that result, and the label
        // lookup uses the raw item as the library wrote it.
        std::string shown = DisplayValue(item);
        if (HoldsTestLabels(code, index)) {
            const auto label = TestLabels().find(item);
            if (label != TestLabels().end()) shown = label->second;
        }
        // Items are joined again with ", ", so "Sign ,FriedmansTwoWayByRanks" under code 220027
        // reads "sign, Friedman".
        out += (out.empty() ? "" : ", ") + shown;
    }
    return out;
}

// Linear search of the table in written order; returns nullptr for a code the table lacks, which
// MessageText replaces with a generic pattern.
const char* Lookup(int code) {
    const auto found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [code](const Entry& entry) { return entry.code == code; });
    return found == std::end(kEntries) ? nullptr : found->text;
}

}  // namespace

std::string MessageText(int code, const std::vector<std::string>& args) {
    const char* text = Lookup(code);
    // The generic pattern has no placeholders, so every argument lands in the parenthesised tail;
    // code 5 with arguments "a" and "b" gives "message 5 (a; b)".
    std::string pattern = text ? text : "message " + std::to_string(code);
    std::vector<std::string> shown;
    // Each argument is prepared with its position, because whether it holds test labels depends on
    // both the code and the position.
    for (size_t k = 0; k < args.size(); ++k) shown.push_back(Readable(code, k, args[k]));
    std::vector<size_t> unused;
    // Example: code 220211 with "2", "50", "3.2" gives "2 cells (50%) have expected frequencies
    // less than 5. The minimum expected cell frequency is 3.2."
    std::string out = SubstitutePlaceholders(pattern, shown, &unused);
    // Arguments the pattern never mentions are appended in their original order, separated by ";
    // ", so nothing the library sent is dropped.
    if (!unused.empty()) {
        out += " (";
        for (size_t k = 0; k < unused.size(); ++k) out += (k ? "; " : "") + shown[unused[k]];
        out += ")";
    }
    return out;
}
