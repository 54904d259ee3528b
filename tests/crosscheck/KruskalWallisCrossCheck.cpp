// Kruskal-Wallis with its pairwise and stepwise comparisons, run end to end through `npar`,
// against R on the same data: kruskal.test for H and its significance (also for every
// homogeneous subset the stepwise search reports, on that subset's records), Dunn's pairwise z
// in closed form (mean ranks of the pooled mid-ranking, tie-corrected standard error) and coin's
// independence_test with the pair's contrast as the covariate, and scipy.stats.kruskal.
//
// Tolerances, relative: H, z and every significance 1e-11. Both sides rank with mid-ranks, use
// the same tie correction and the chi-square / normal upper tails directly, so only rounding in
// a different summation order remains (and the document's 15 significant digits). coin computes
// the permutation variance of the rank contrast, which equals Dunn's variance algebraically, so
// the same tolerance holds. Weighted cases repeat each record by its (integer) weight in R.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CrossCheck.h"
#include "KSampleCrossCheck.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;

constexpr double kTolerance = 1e-11;

using crosscheck::KSampleCase;

const KSampleCase kCases[] = {
    {"six sprays, many ties", "insectsprays.csv", "count", "spray", ""},
    {"ozone by month, missing values", "airquality.csv", "Ozone", "Month", ""},
    {"controls by age group, weighted by cases", "esoph.csv", "ncontrols", "agegp", "ncases"},
};

const AlgorithmResult* RunKruskal(const KSampleCase& item, const char* comparison, crosscheck::NparRun& run)
{
    return crosscheck::RunKSample(item,
                                  std::string("<settings name=\"IKruskalWallis\"><bool name=\"isSelected\">true</bool>"
                                              "<string name=\"typeOfMultipleComparison\">") +
                                      comparison + "</string></settings>",
                                  "IKruskalWallis", run);
}

void ComparePairs(const KSampleCase& item)
{
    crosscheck::NparRun run;
    const AlgorithmResult* result = RunKruskal(item, "pairWise", run);
    ASSERT_NE(result, nullptr);
    const auto rows = SimpleTableRows(result->element, "PairwiseResult/Content");
    ASSERT_FALSE(rows.empty()) << run.output;
    std::string script = crosscheck::KSampleRData(item) +
                         "k <- kruskal.test(x, factor(g)); out(c(k$statistic, k$p.value))\n"
                         "r <- rank(x); n <- length(x); t <- table(x); m <- length(unique(g))\n"
                         "s2 <- n * (n + 1) / 12 - sum(t^3 - t) / (12 * (n - 1))\n"
                         "pair <- function(a, b) {\n"
                         "  d <- mean(r[g == a]) - mean(r[g == b])\n"
                         "  z <- d / sqrt((1 / sum(g == a) + 1 / sum(g == b)) * s2); p <- 2 * pnorm(-abs(z))\n"
                         "  cv <- ifelse(g == a, 1 / sum(g == a), ifelse(g == b, -1 / sum(g == b), 0))\n"
                         "  it <- independence_test(r ~ cv)\n"
                         "  out(c(d, z, p, min(1, p * m * (m - 1) / 2), statistic(it, 'standardized')))\n"
                         "}\n";
    for (const auto& row : rows) {
        const auto values = crosscheck::GroupValues(run, *result, {row.at(0), row.at(1)});
        script += "pair('" + values[0] + "', '" + values[1] + "')\n";
    }
    const std::vector<double> r = crosscheck::RunR(script);
    ASSERT_EQ(r.size(), 2 + 5 * rows.size());
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), r[0], kTolerance)) << "H";
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[1], kTolerance)) << "p";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("pair " + rows[k][0] + ";" + rows[k][1]);
        const double* expected = &r[2 + 5 * k];
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][2]), expected[0], kTolerance)) << "mean-rank difference";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][4]), expected[1], kTolerance)) << "z";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][5]), expected[2], kTolerance)) << "p";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][6]), expected[3], kTolerance)) << "Bonferroni";
        EXPECT_TRUE(RelativelyNear(std::stod(rows[k][4]), expected[4], kTolerance)) << "coin z";
    }
}

// Every homogeneous subset's H and p against kruskal.test on that subset's records; the ordered
// groups must rise in mean rank.
void CompareStepwise(const KSampleCase& item)
{
    crosscheck::NparRun run;
    const AlgorithmResult* result = RunKruskal(item, "stepWise", run);
    ASSERT_NE(result, nullptr);
    const auto info = SimpleTableRows(result->element, "StepwiseResult/StepwiseInfo");
    const auto rows = SimpleTableRows(result->element, "StepwiseResult/Content");
    ASSERT_EQ(info.size(), 2u) << run.output;
    for (std::size_t k = 1; k < info[1].size(); ++k)
        EXPECT_LE(std::stod(info[1][k - 1]), std::stod(info[1][k]));
    const auto ordered = crosscheck::GroupValues(run, *result, info[0]);
    std::string script = crosscheck::KSampleRData(item) + "sub <- function(s) { k <- kruskal.test(x[g %in% s], factor(g[g %in% s]));"
                                       " out(c(k$statistic, k$p.value)) }\n";
    std::vector<std::vector<std::string>> tested;
    for (const auto& row : rows) {
        if (row.at(2) == "__MISSING__")
            continue;
        std::vector<std::string> subset(ordered.begin() + std::stol(row[0]), ordered.begin() + std::stol(row[1]) + 1);
        script += "sub(" + crosscheck::RStrings(subset) + ")\n";
        tested.push_back(row);
    }
    ASSERT_FALSE(tested.empty()) << run.output;
    const std::vector<double> r = crosscheck::RunR(script);
    ASSERT_EQ(r.size(), 2 * tested.size());
    for (std::size_t k = 0; k < tested.size(); ++k) {
        SCOPED_TRACE("subset " + tested[k][0] + ".." + tested[k][1]);
        EXPECT_TRUE(RelativelyNear(std::stod(tested[k][2]), r[2 * k], kTolerance)) << "H";
        EXPECT_TRUE(RelativelyNear(std::stod(tested[k][5]), r[2 * k + 1], kTolerance)) << "p";
        EXPECT_FALSE(0.05 > r[2 * k + 1]) << "a homogeneous subset that R rejects";
    }
}

TEST(KruskalWallisCrossCheck, PairsAgreeWithRAndCoin)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases) {
        SCOPED_TRACE(item.name);
        ComparePairs(item);
    }
}

TEST(KruskalWallisCrossCheck, StepwiseSubsetsAgreeWithKruskalTestOnTheSubset)
{
    NPAR_REQUIRE_R();
    for (const auto& item : kCases) {
        SCOPED_TRACE(item.name);
        CompareStepwise(item);
    }
}

TEST(KruskalWallisCrossCheck, AgreesWithSciPy)
{
    NPAR_REQUIRE_SCIPY();
    const KSampleCase& item = kCases[0];
    crosscheck::NparRun run;
    const AlgorithmResult* result = RunKruskal(item, "none", run);
    ASSERT_NE(result, nullptr);
    const std::vector<double> py = crosscheck::RunSciPy(
        "import pandas as pd\nfrom scipy import stats\n"
        "d = pd.read_csv('" + crosscheck::Example(item.data) + "')\n"
        "r = stats.kruskal(*[v['count'].values for _, v in d.groupby('spray')])\n"
        "print('%.17g %.17g' % (r.statistic, r.pvalue))\n");
    ASSERT_EQ(py.size(), 2u);
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), py[0], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), py[1], kTolerance));
}

}  // namespace
