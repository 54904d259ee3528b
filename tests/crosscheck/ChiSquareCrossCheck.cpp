// The one-sample chi-square test against R's chisq.test on the same data.
//
// Tolerance: 1e-12 relative on the statistic, the degrees of freedom, the p-value and each cell's
// observed and expected count. Both sides sum the same integer counts and evaluate the same
// closed forms in double precision; the upper chi-square tail is computed directly on both sides
// (pchisq(lower.tail = FALSE) in R, chi2.sf in SciPy), so even tiny p-values keep their relative
// precision. What remains is rounding in a different order of operations, a few units of 1e-16.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

// Relative tolerance for every RelativelyNear call in this file. It is scaled by the reference's
// magnitude, so a reference of exactly zero would demand an exact match.
constexpr double kTolerance = 1e-12;

// One scenario run through both npar (via ParameterDocument) and R (via RScript): an example CSV,
// the categorical field under test, an optional weight field and optional category/proportion
// pairs.
struct ChiSquareCase {
    const char* name;
    const char* data;
    const char* field;
    // Callers test this with *item.weight, so it must point to a string and never be null.
    const char* weight;                                     // "" for none
    std::vector<std::pair<std::string, double>> expected;  // empty: equal proportions from the data
};

// Builds npar's parameter XML that selects only the one-sample chi-square test on the case's
// field, with automatic one-sample selection switched off. Each given pair becomes a custom
// settings entry, in the pairs' order.
std::string ParameterDocument(const ChiSquareCase& item) {
    std::string text = "<parameters><list name=\"oneSampleVariables\" of=\"string\"><item>" + std::string(item.field) +
                       "</item></list><bool name=\"isAutomaticallyOneSample\">false</bool>"
                       "<settings name=\"OChiSquare\"><bool name=\"isSelected\">true</bool>";
    // This early return closes the settings and parameters elements itself, so both branches emit
    // balanced XML.
    if (item.expected.empty()) return text + "<string name=\"classFormation\">getFromData</string></settings></parameters>";
    text += "<string name=\"classFormation\">givenExpectedValue</string><list name=\"custom\" of=\"settings\">";
    for (const auto& [category, value] : item.expected)
        text += "<settings><string name=\"categoryValue\">" + category + "</string><double name=\"expectedValue\">" +
                std::to_string(value) + "</double></settings>";
    return text + "</list></settings></parameters>";
}

// R counts the (truncated) weights per category, in the cells' order: the field's categories in
// byte order for equal proportions, the given categories in their order otherwise.
std::string RScript(const ChiSquareCase& item) {
    // The default cells are the distinct non-missing values in radix (byte) order, each with
    // weight 1. rescale.p = TRUE later turns those ones into equal proportions.
    std::string cells = "sort(unique(x[!is.na(x)]), method = 'radix')", p = "rep(1, length(cells))";
    if (!item.expected.empty()) {
        // Given pairs replace both vectors. A size above 2 means an entry already follows "c(", so
        // a separator is needed. For L:2, M:1, H:1 this gives c('L', 'M', 'H') and c(2.000000,
        // 1.000000, 1.000000).
        cells = "c(", p = "c(";
        for (const auto& [category, value] : item.expected) {
            cells += (cells.size() > 2 ? ", '" : "'") + category + "'";
            p += (p.size() > 2 ? ", " : "") + std::to_string(value);
        }
        cells += ")", p += ")";
    }
    // Without a weight field every row counts once.
    const std::string weight = *item.weight ? "trunc(d[['" + std::string(item.weight) + "']])" : "rep(1, nrow(d))";
    // The printed line holds N, the statistic, df and p, then every cell's count, then every
    // cell's expected count; CompareWithR indexes by exactly this order. A given category absent
    // from the data sums an empty selection and gets count 0.
    return "d <- read.csv('" + crosscheck::Example(item.data) + "', stringsAsFactors = FALSE, na.strings = '')\n"
           "x <- as.character(d[['" + item.field + "']]); w <- " + weight + "\n"
           "cells <- " + cells + "\n"
           "counts <- sapply(cells, function(c) sum(w[!is.na(x) & x == c]))\n"
           "r <- suppressWarnings(chisq.test(counts, p = " + p + ", rescale.p = TRUE))\n"
           "cat(sprintf('%.17g', c(sum(counts), r$statistic, r$parameter, r$p.value, counts, r$expected)), '\\n')\n";
}

// Cases are addressed by position elsewhere (kCases[2], [4] and [5]), so reordering entries
// changes what those tests check.
const ChiSquareCase kCases[] = {
    {"equal proportions, five months", "airquality.csv", "Month", "", {}},
    {"equal proportions, six age groups", "esoph.csv", "agegp", "", {}},
    {"equal proportions, weighted by cases", "esoph.csv", "alcgp", "ncases", {}},
    {"given proportions 2:1:1", "warpbreaks.csv", "tension", "", {{"L", 2}, {"M", 1}, {"H", 1}}},
    {"given proportions, weighted by cases", "esoph.csv", "tobgp", "ncases",
     {{"0-9g/day", 4}, {"10-19", 3}, {"20-29", 2}, {"30+", 1}}},
    {"a given category the field lacks", "warpbreaks.csv", "tension", "", {{"L", 1}, {"M", 1}, {"H", 1}, {"XH", 1}}},
    {"a lacking category, weighted", "esoph.csv", "alcgp", "ncases",
     {{"0-39g/day", 1}, {"40-79", 1}, {"80-119", 1}, {"120+", 1}, {"200+", 0.5}}},
    {"given categories leave one out", "insectsprays.csv", "spray", "",
     {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 2}}},
};

// Runs npar on one case and requires exactly one OChiSquare result for the field. It then checks
// N, the statistic, df, p, the decision and the per-cell table against R's printed values.
void CompareWithR(const ChiSquareCase& item) {
    SCOPED_TRACE(item.name);
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    std::vector<std::string> arguments = {"--data", crosscheck::Example(item.data), "--params", parameters.Path()};
    if (*item.weight) arguments.insert(arguments.end(), {"--weight", item.weight});
    const auto run = crosscheck::RunNpar(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const AlgorithmResult* found = crosscheck::SingleResult(run, "OChiSquare", item.field);
    ASSERT_NE(found, nullptr);
    const AlgorithmResult& result = *found;
    // A result whose decision is "unknown" stops this case before any numbers are compared.
    ASSERT_NE(result.decision, "unknown") << run.output;

    const std::vector<double> r = crosscheck::RunR(RScript(item));
    // R prints 4 summary values and then two per cell, so three categories give 10 values and
    // cells = 3. The ASSERT_GE below guarantees at least two cells before cells is used.
    const size_t cells = (r.size() - 4) / 2;
    ASSERT_GE(r.size(), 8u);
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/TotalN"), r[0], kTolerance)) << "N";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/TestStatistic"), r[1], kTolerance)) << "chi-square";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/DegreeOfFreedom"), r[2], kTolerance)) << "df";
    EXPECT_TRUE(RelativelyNear(Number(result, "StatisticsResult/AsymptoticSig2Tailed"), r[3], kTolerance)) << "p";
    // The decision must follow R's p at the 0.05 level; a p of exactly 0.05 counts as retain.
    EXPECT_EQ(result.decision, r[3] < 0.05 ? "reject" : "retain");

    // Each row is one cell in R's cell order, with the observed count in column 0 and the expected
    // count in column 1.
    const auto rows = SimpleTableRows(result.element, "TwoClassComparison/Content");
    ASSERT_EQ(rows.size(), cells);
    for (size_t k = 0; k < cells; ++k) {
        ASSERT_EQ(rows[k].size(), 2u);
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][0]), r[4 + k], kTolerance)) << "observed, cell " << k;
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][1]), r[4 + cells + k], kTolerance)) << "expected, cell " << k;
    }
}

// All cases run in one test; the SCOPED_TRACE in CompareWithR names the failing case.
TEST(ChiSquareCrossCheck, AgreesWithRChisqTest) {
    NPAR_REQUIRE_R();
    for (const auto& item : kCases) CompareWithR(item);
}

TEST(ChiSquareCrossCheck, AGivenCategoryTheFieldLacksIsReportedWithItsValue) {
    // kCases[5] gives XH, a category warpbreaks' tension never takes. This test needs no R, only
    // npar's report of that value and its condition key.
    const auto& item = kCases[5];
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    const auto run = crosscheck::RunNpar({"--data", crosscheck::Example(item.data), "--params", parameters.Path()});
    const AlgorithmResult* result = crosscheck::SingleResult(run, "OChiSquare", item.field);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(TableValue(result->element, "ValsNotInTheCategoreis/0"), "XH");
    EXPECT_EQ(result->conditionKey, "UserSpecifiesProbabilities_O_ChiSquare_1");
}

TEST(ChiSquareCrossCheck, TheShortcutRunsTheSameTestAsTheParameterDocument) {
    NPAR_REQUIRE_R();
    // Command-line options replace the parameter document here. kCases[2] has the same data, field
    // and weight with equal proportions, so R's output for it is the reference.
    const auto run = crosscheck::RunNpar(
        {"--data", crosscheck::Example("esoph.csv"), "--weight", "ncases", "--one-sample", "alcgp", "--tests", "OChiSquare"});
    const AlgorithmResult* result = crosscheck::SingleResult(run, "OChiSquare", "alcgp");
    ASSERT_NE(result, nullptr);
    const std::vector<double> r = crosscheck::RunR(RScript(kCases[2]));
    ASSERT_GE(r.size(), 4u);
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), r[1], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[3], kTolerance));
}

// A second, independent reference for the weighted case: SciPy counts the same cells from the
// CSV with its own reader and uses its own chi-square tail.
TEST(ChiSquareCrossCheck, AgreesWithSciPyOnWeightedGivenProportions) {
    NPAR_REQUIRE_SCIPY();
    // The Python script below hard-codes kCases[4]'s categories and ratios, so both must change
    // together. Expected counts are n*p/sum(p): ratios 4:3:2:1 give 40%, 30%, 20% and 10% of n.
    // Rows with an unlisted tobgp are skipped.
    const auto& item = kCases[4];
    const crosscheck::TemporaryText parameters(ParameterDocument(item), ".xml");
    const auto run = crosscheck::RunNpar(
        {"--data", crosscheck::Example(item.data), "--weight", item.weight, "--params", parameters.Path()});
    const AlgorithmResult* result = crosscheck::SingleResult(run, "OChiSquare", item.field);
    ASSERT_NE(result, nullptr);
    const std::vector<double> scipy = crosscheck::RunSciPy(
        "import csv, math\n"
        "from scipy.stats import chisquare\n"
        "cells = ['0-9g/day', '10-19', '20-29', '30+']; p = [4, 3, 2, 1]\n"
        "counts = dict.fromkeys(cells, 0)\n"
        "for row in csv.DictReader(open('" + crosscheck::Example(item.data) + "')):\n"
        "    if row['tobgp'] in counts: counts[row['tobgp']] += math.trunc(float(row['ncases']))\n"
        "obs = [counts[c] for c in cells]; n = sum(obs)\n"
        "r = chisquare(obs, [n * x / sum(p) for x in p])\n"
        "print('%.17g %.17g' % (r.statistic, r.pvalue))\n");
    ASSERT_EQ(scipy.size(), 2u);
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), scipy[0], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), scipy[1], kTolerance));
}

}  // namespace
