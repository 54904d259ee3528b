// The Jonckheere-Terpstra test with its pairwise comparisons, run end to end through `npar`,
// against R on the same data: J as the sum of the pairwise Mann-Whitney counts (outer products of
// the groups, ties one half), z and the two-sided p against cor.test(x, group code, method =
// "kendall", exact = FALSE, continuity = FALSE) (Kendall's S with ties in both variables is 2 (J -
// mean), with the same variance up to the factor 4), and each pair's J, standard error (the pair's
// sizes with the pooled sample's tie terms), z and one-sided significance in closed form.
//
// Tolerances, relative: J exactly (sums of halves); z, standard errors and significances 1e-11
// (the same closed forms; R's variance sums the same tie terms). Weighted cases repeat each record
// by its (integer) weight in R. The groups keep the grouping field's category order on both sides.
// A small pair of a heavily tied sample can get a variance below 0 from the pooled tie terms; both
// sides then give a standard error and z of 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCheck.h"
#include "KSampleCrossCheck.h"

namespace {

using crosscheck::KSampleCase;
using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kTolerance = 1e-11;

const KSampleCase kCases[] = {
    {"six sprays, many ties", "insectsprays.csv", "count", "spray", ""},
    {"ozone by month, missing values", "airquality.csv", "Ozone", "Month", ""},
    {"controls by age group, weighted by cases", "esoph.csv", "ncontrols", "agegp", "ncases"},
};

std::string Entry(const char* order)
{
    return std::string("<settings name=\"IJonckheereTerpstra\"><bool name=\"isSelected\">true</bool>"
                       "<string name=\"typeOfMultipleComparison\">pairWise</string>"
                       "<string name=\"orderOfHypotheses\">") +
           order + "</string></settings>";
}

// R lines: the category values in code order as `lev`, the codes as `gi`, and the functions that
// print J of groups a < b (codes), the pair outcome and the whole test.
std::string RScript(const KSampleCase& item, const std::vector<std::string>& levels, bool smallestToLargest)
{
    return crosscheck::KSampleRData(item) + "lev <- " + crosscheck::RStrings(levels) +
           "\ngi <- match(g, lev) - 1\n"
           "mw <- function(a, b) sum(outer(x[gi == b], x[gi == a], '>')) + 0.5 * sum(outer(x[gi == b], x[gi == a], '=='))\n"
           "t <- as.numeric(table(x)); t1 <- sum(t * (t - 1)); t2 <- sum(t^2 * (t - 1))\n"
           "jt <- function(codes) {\n"
           "  j <- 0; for (a in codes) for (b in codes) if (a < b) j <- j + mw(a, b)\n"
           "  n <- sapply(codes, function(c) sum(gi == c)); N <- sum(n)\n"
           "  v <- ((2 * N + 5) * (N - 1) * N - sum(n * (n - 1) * (2 * n + 5)) - 2 * t2 - 5 * t1) / 72 +\n"
           "    sum(n * (n - 1) * (n - 2)) * (t2 - 2 * t1) / (36 * N * (N - 1) * (N - 2)) + sum(n * (n - 1)) * t1 / (8 * N * (N - 1))\n"
           "  se <- sqrt(max(0, v)); z <- if (se > 0) (j - (N^2 - sum(n^2)) / 4) / se else 0; c(j, se, z) }\n"
           "k <- cor.test(x, gi, method = 'kendall', exact = FALSE, continuity = FALSE)\n"
           "out(c(jt(sort(unique(gi))), k$statistic, k$p.value))\n"
           "pair <- function(a, b) { r <- jt(c(a, b)); p <- " +
           (smallestToLargest ? "if (r[3] >= 0) pnorm(r[3], lower.tail = FALSE) else pnorm(r[3])" : "pnorm(r[3])") +
           "; out(c(r, p)) }\n";
}

void Compare(const KSampleCase& item, const char* order)
{
    SCOPED_TRACE(std::string(item.name) + ", " + order);
    crosscheck::NparRun run;
    const AlgorithmResult* result = crosscheck::RunKSample(item, Entry(order), "IJonckheereTerpstra", run);
    ASSERT_NE(result, nullptr);
    const long groupField = std::stol(result->placeholders.at(1));
    std::vector<std::string> levels;
    for (const auto& [code, value] : run.document->Fields().categories.at(groupField))
        levels.push_back(value);
    const auto rows = SimpleTableRows(result->element, "PairwiseResult/Content");
    ASSERT_FALSE(rows.empty()) << run.output;
    std::string script = RScript(item, levels, std::string(order) == "orderSmallestToLargest");
    for (const auto& row : rows)
        script += "pair(" + row.at(0) + ", " + row.at(1) + ")\n";
    const std::vector<double> r = crosscheck::RunR(script);
    ASSERT_EQ(r.size(), 5 + 4 * rows.size());
    EXPECT_EQ(Number(*result, "StatisticsResult/TestStatistic"), r[0]) << "J";
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/StandardError"), r[1], kTolerance)) << "SE";
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/StandardTestStatistic"), r[2], kTolerance)) << "z";
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/StandardTestStatistic"), r[3], kTolerance)) << "Kendall z";
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[4], kTolerance)) << "p";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("pair " + rows[k][0] + ";" + rows[k][1]);
        const double* expected = &r[5 + 4 * k];
        EXPECT_EQ(std::stod(rows[k][2]), expected[0]) << "J";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][3]), expected[1], kTolerance)) << "SE";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][4]), expected[2], kTolerance)) << "z";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][5]), expected[3], kTolerance)) << "one-sided p";
    }
}

TEST(JonckheereCrossCheck, AgreesWithKendallAndPairwiseClosedForms)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases)
        Compare(item, "orderSmallestToLargest");
    Compare(kCases[0], "orderLargestToSmallest");
}

}  // namespace
