// The Mann-Whitney U test against R on the same data.
//
// U and the asymptotic p: wilcox.test(x2, x1, exact = FALSE, correct = FALSE), whose statistic
// counts the pairs with the second group above the first (ties counting 1/2), as U here. The
// standard error: coin's wilcox_test, whose conditional variance of the rank sum is the
// tie-corrected variance of U. Tolerance 1e-12 relative for all three: both sides use mid-ranks,
// the same tie term and the normal upper tail; what remains is summation order and the
// document's 15 significant digits. W (the second group's rank sum) and N exactly.
// Exact p: wilcox.test(exact = TRUE) on untied groups of 3 x 4, 4 x 4 and 5 x 6, for every
// possible u, to 1e-12 relative (both count arrangements exactly; R divides by choose(m + n, m)).

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "TwoGroupData.h"

namespace {

using crosscheck::Number;
using crosscheck::RelativelyNear;
using crosscheck::TwoGroupCase;

constexpr double kTolerance = 1e-12;

const TwoGroupCase kCases[] = {
    {"tooth length by supplement", "toothgrowth.csv", "len", "supp", "", "", ""},
    {"breaks by wool", "warpbreaks.csv", "breaks", "wool", "", "", ""},
    {"ozone in May against August, with missing values", "airquality.csv", "Ozone", "Month", "", "May", "Aug"},
    {"controls weighted by cases, two of four alcohol groups", "esoph.csv", "ncontrols", "alcgp", "ncases", "120+",
     "0-39g/day"},
};

TEST(MannWUCrossCheck, AgreesWithRWilcoxTestAndCoin)
{
    NPAR_REQUIRE_R();
    for (const TwoGroupCase& item : kCases) {
        SCOPED_TRACE(item.name);
        crosscheck::NparRun run;
        const AlgorithmResult* result = crosscheck::RunTwoGroups(item, "IMannWhitneyU", "IMannWhitneyU", run);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->decision, "unknown") << run.output;
        const std::vector<double> r = crosscheck::RunR(
            crosscheck::RTwoGroups(item) +
            "t <- wilcox.test(x2, x1, exact = FALSE, correct = FALSE)\n"
            "v <- c(x1, x2); f <- factor(rep(1:2, c(length(x1), length(x2))))\n"
            "ct <- coin::wilcox_test(v ~ f)\n"
            "cat(sprintf('%.17g', c(length(x1), length(x2), t$statistic, t$p.value, sqrt(coin::variance(ct)), "
            "sum(rank(v)[f == 2]))), '\\n')\n");
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(Number(*result, "Group0/N"), r[0]);
        EXPECT_EQ(Number(*result, "Group1/N"), r[1]);
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/MannWhitneyU"), r[2], kTolerance)) << "U";
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), r[3], kTolerance)) << "p";
        EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/StandardError"), r[4], kTolerance)) << "SE";
        EXPECT_EQ(Number(*result, "StatisticsResult/WilcoxonW"), r[5]);
    }
}

// One data file per pair of sizes: field vK holds an arrangement of the ranks 1 .. m + n whose
// second group lies above the first in exactly K pairs, for every K = 0 .. m n.
std::string ArrangementsCsv(int m, int n)
{
    std::vector<std::vector<int>> fields;
    for (int u = 0; u <= m * n; ++u) {
        // Start with the first group lowest (U = m n) and move the first group's members up.
        std::vector<int> first(static_cast<std::size_t>(m));
        std::iota(first.begin(), first.end(), 1);
        int remaining = m * n - u;  // the pairs to turn around
        for (int i = m - 1; i >= 0 && remaining > 0; --i) {
            const int step = std::min(remaining, n);
            first[static_cast<std::size_t>(i)] += step;
            remaining -= step;
        }
        std::vector<int> second;
        for (int rank = 1; rank <= m + n; ++rank) {
            if (std::find(first.begin(), first.end(), rank) == first.end()) second.push_back(rank);
        }
        std::vector<int> values = first;
        values.insert(values.end(), second.begin(), second.end());
        fields.push_back(values);
    }
    std::string csv = "g";
    for (std::size_t k = 0; k < fields.size(); ++k) csv += ",v" + std::to_string(k);
    csv += "\n";
    for (int row = 0; row < m + n; ++row) {
        csv += row < m ? "a" : "b";
        for (const auto& field : fields) csv += "," + std::to_string(field[static_cast<std::size_t>(row)]);
        csv += "\n";
    }
    return csv;
}

TEST(MannWUCrossCheck, ExactSignificanceAgreesWithRForEveryU)
{
    NPAR_REQUIRE_R();
    for (const auto& [m, n] : std::vector<std::pair<int, int>>{{3, 4}, {4, 4}, {5, 6}}) {
        SCOPED_TRACE(std::to_string(m) + " x " + std::to_string(n));
        const crosscheck::TemporaryText data(ArrangementsCsv(m, n), ".csv");
        std::string fields;
        for (int k = 0; k <= m * n; ++k) fields += (k ? ",v" : "v") + std::to_string(k);
        const crosscheck::NparRun run = crosscheck::RunNpar({"--data", data.Path(), "--independent", fields, "--group", "g"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<double> r = crosscheck::RunR(
            "d <- read.csv('" + data.Path() + "')\n"
            "for (k in 0:" + std::to_string(m * n) + ") { x <- d[[paste0('v', k)]]\n"
            "  t <- wilcox.test(x[d$g == 'b'], x[d$g == 'a'], exact = TRUE)\n"
            "  cat(sprintf('%.17g', c(t$statistic, t$p.value)), '\\n') }\n");
        ASSERT_EQ(r.size(), static_cast<std::size_t>(2 * (m * n + 1)));
        for (int k = 0; k <= m * n; ++k) {
            const AlgorithmResult* result = crosscheck::SingleResult(run, "IMannWhitneyU", "v" + std::to_string(k));
            ASSERT_NE(result, nullptr);
            const double u = Number(*result, "StatisticsResult/MannWhitneyU");
            EXPECT_EQ(u, r[static_cast<std::size_t>(2 * k)]) << "v" << k;
            EXPECT_TRUE(RelativelyNear(Number(*result, "StatisticsResult/ExactSig2Tailed"),
                                       r[static_cast<std::size_t>(2 * k + 1)], kTolerance))
                << "u = " << u;
        }
    }
}

}  // namespace
