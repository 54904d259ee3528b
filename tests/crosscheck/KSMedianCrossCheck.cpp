// The k-sample median test with its pairwise comparisons, run end to end through `npar`, against
// scipy.stats.median_test(ties = "below", correction = False) and, in R, chisq.test on the table of
// counts at or below and above the pooled median (correct = FALSE for the test and every pair at
// the pair's own median, correct = TRUE for Yates), and fisher.test for two groups of up to 30
// cases (a range of two groups of a larger field).
//
// Tolerances, relative: the statistic and every significance 1e-11 (the same closed forms and
// upper tails; Fisher sums the same hypergeometric terms); counts and medians exactly. Weighted
// cases repeat each record by its (integer) weight in R.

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

std::string Entry(const std::string& options)
{
    return "<settings name=\"IKMedian\"><bool name=\"isSelected\">true</bool>" + options + "</settings>";
}

const std::string kPairwise = "<string name=\"typeOfMultipleComparison\">pairWise</string>";

// R: the chi-square of the records of groups s at their own median; prints statistic and p.
const std::string kRTable = "tab <- function(s, correct) { k <- g %in% s; m <- median(x[k]);\n"
                            "  t <- table(factor(g[k]), factor(x[k] <= m, levels = c(TRUE, FALSE)));\n"
                            "  r <- suppressWarnings(chisq.test(t, correct = correct)); out(c(r$statistic, r$p.value)) }\n";

TEST(KSMedianCrossCheck, TestAndPairsAgreeWithChisqTest)
{
    NPAR_REQUIRE_R();
    const KSampleCase cases[] = {
        {"six sprays", "insectsprays.csv", "count", "spray", ""},
        {"ozone by month, missing values", "airquality.csv", "Ozone", "Month", ""},
        {"controls by age group, weighted by cases", "esoph.csv", "ncontrols", "agegp", "ncases"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        crosscheck::NparRun run;
        const AlgorithmResult* result = crosscheck::RunKSample(item, Entry(kPairwise), "IMedian", run);
        ASSERT_NE(result, nullptr);
        const auto rows = SimpleTableRows(result->element, "PairwiseResult/Content");
        ASSERT_FALSE(rows.empty()) << run.output;
        std::string script = crosscheck::KSampleRData(item) + kRTable + "out(median(x)); tab(unique(g), FALSE)\n";
        for (const auto& row : rows)
            script += "tab(" + crosscheck::RStrings(crosscheck::GroupValues(run, *result, {row.at(0), row.at(1)})) +
                      ", FALSE)\n";
        const std::vector<double> r = crosscheck::RunR(script);
        ASSERT_EQ(r.size(), 3 + 2 * rows.size());
        EXPECT_EQ(Number(*result, "StatisticsResult/Median"), r[0]);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), r[1], kTolerance));
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[2], kTolerance));
        const double m = static_cast<double>(SimpleTableRows(result->element, "PairwiseResult/PairwiseInfo").at(0).size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE("pair " + rows[k][0] + ";" + rows[k][1]);
            EXPECT_TRUE(RelativelyNear(std::stod(rows[k][2]), r[3 + 2 * k], kTolerance)) << "chi-square";
            EXPECT_TRUE(RelativelyNear(std::stod(rows[k][5]), r[4 + 2 * k], kTolerance)) << "p";
            EXPECT_TRUE(RelativelyNear(std::stod(rows[k][6]), std::min(1.0, r[4 + 2 * k] * m * (m - 1) / 2), kTolerance));
        }
    }
}

TEST(KSMedianCrossCheck, TwoGroupsAgreeWithFisherAndYates)
{
    NPAR_REQUIRE_R();
    // Sprays A and B: 24 cases, Fisher's exact test.
    const KSampleCase sprays{"sprays A and B", "insectsprays.csv", "count", "spray", ""};
    crosscheck::NparRun run;
    const AlgorithmResult* fisher = crosscheck::RunKSample(
        sprays,
        Entry("<bool name=\"userSpecifyGroupRange\">true</bool><string name=\"groupRangeMinimum\">A</string>"
              "<string name=\"groupRangeMaximum\">B</string>"),
        "IMedian", run);
    ASSERT_NE(fisher, nullptr);
    const std::vector<double> f = crosscheck::RunR(
        crosscheck::KSampleRData(sprays) +
        "k <- g %in% c('A', 'B'); m <- median(x[k]); t <- table(g[k], x[k] <= m)\n"
        "out(c(sum(k), fisher.test(t)$p.value))\n");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Number(*fisher, "StatisticsResult/TotalN"), f[0]);
    EXPECT_TRUE(RelativelyNear(Number(*fisher, "StatisticsResult/FisherExactSig"), f[1], kTolerance));

    // Tooth length by supplement: 60 cases, Yates' correction.
    const KSampleCase tooth{"tooth length by supplement", "toothgrowth.csv", "len", "supp", ""};
    const AlgorithmResult* yates = crosscheck::RunKSample(tooth, Entry(""), "IMedian", run);
    ASSERT_NE(yates, nullptr);
    const std::vector<double> y = crosscheck::RunR(crosscheck::KSampleRData(tooth) + kRTable + "tab(unique(g), TRUE)\n");
    ASSERT_EQ(y.size(), 2u);
    EXPECT_TRUE(RelativelyNear(Number(*yates, "StatisticsResult/YatesContinuityCorrection/ChiSquare"), y[0], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*yates, "StatisticsResult/YatesContinuityCorrection/AsymptoticSig2Tailed"), y[1],
                               kTolerance));
}

TEST(KSMedianCrossCheck, AgreesWithSciPyMedianTest)
{
    NPAR_REQUIRE_SCIPY();
    const KSampleCase item{"six sprays", "insectsprays.csv", "count", "spray", ""};
    crosscheck::NparRun run;
    const AlgorithmResult* result = crosscheck::RunKSample(item, Entry(""), "IMedian", run);
    ASSERT_NE(result, nullptr);
    const std::vector<double> py = crosscheck::RunSciPy(
        "import pandas as pd\nfrom scipy import stats\n"
        "d = pd.read_csv('" + crosscheck::Example(item.data) + "')\n"
        "s, p, m, t = stats.median_test(*[v['count'].values for _, v in d.groupby('spray')], ties='below',"
        " correction=False)\n"
        "print('%.17g %.17g %.17g' % (s, p, m))\n");
    ASSERT_EQ(py.size(), 3u);
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/TestStatistic"), py[0], kTolerance));
    EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), py[1], kTolerance));
    EXPECT_EQ(Number(*result, "StatisticsResult/Median"), py[2]);
}

}  // namespace
