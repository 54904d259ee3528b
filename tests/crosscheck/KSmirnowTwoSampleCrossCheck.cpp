// The two-sample Kolmogorov-Smirnov test against R and SciPy on the same data.
//
// Statistics: D against ks.test(x1, x2, exact = FALSE), and the one-sided statistics: R's
// alternative "greater" gives max(F1 - F2), "less" max(F2 - F1); here Positive is the larger
// group's function minus the other's and Negative the least such difference. 1e-12 absolute:
// both compare the same step functions at the same points, the quotients of counts differ at
// most in the last bit. The p-value is the Kolmogorov limit series at Z = D sqrt(n1 n2 / (n1 + n2)),
// compared with scipy.special.kolmogorov(Z) to 1e-6 absolute (the truncated series' accuracy;
// ks_2samp's asymptotic method is a finite-n distribution and would differ by design).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TwoGroupData.h"

namespace {

using crosscheck::Number;
using crosscheck::TwoGroupCase;

constexpr double kStatisticTolerance = 1e-12;
constexpr double kSeriesTolerance = 1e-6;

const TwoGroupCase kCases[] = {
    {"tooth length by supplement", "toothgrowth.csv", "len", "supp", "", "", ""},
    {"breaks by wool", "warpbreaks.csv", "breaks", "wool", "", "", ""},
    {"ozone, a small group against a large one", "airquality.csv", "Ozone", "Month", "", "Jun", "Aug"},
    {"controls weighted by cases", "esoph.csv", "ncontrols", "alcgp", "ncases", "0-39g/day", "120+"},
    {"temperature, groups far apart", "airquality.csv", "Temp", "Month", "", "May", "Jul"},
};

TEST(KSmirnowTwoSampleCrossCheck, AgreesWithRKsTestAndTheKolmogorovDistribution)
{
    NPAR_REQUIRE_R();
    NPAR_REQUIRE_SCIPY();
    for (const TwoGroupCase& item : kCases) {
        SCOPED_TRACE(item.name);
        crosscheck::NparRun run;
        const AlgorithmResult* result = crosscheck::RunTwoGroups(item, "IKolmogorovSmirnov", "IKolmogorovSmirnov", run);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->decision, "unknown") << run.output;
        const std::vector<double> r = crosscheck::RunR(
            crosscheck::RTwoGroups(item) +
            "k <- function(a) suppressWarnings(ks.test(x1, x2, alternative = a, exact = FALSE))$statistic\n"
            "cat(sprintf('%.17g', c(length(x1), length(x2), k('two.sided'), k('greater'), k('less'))), '\\n')\n");
        ASSERT_EQ(r.size(), 5u);
        EXPECT_EQ(Number(*result, "Group0/N"), r[0]);
        EXPECT_EQ(Number(*result, "Group1/N"), r[1]);
        const bool firstLarger = r[0] >= r[1];
        const std::string extremes = "StatisticsResult/MostExtremeDifferences/";
        EXPECT_NEAR(Number(*result, extremes + "Absolute"), r[2], kStatisticTolerance);
        EXPECT_NEAR(Number(*result, extremes + "Positive"), firstLarger ? r[3] : r[4], kStatisticTolerance);
        EXPECT_NEAR(Number(*result, extremes + "Negative"), -(firstLarger ? r[4] : r[3]), kStatisticTolerance);
        const double z = Number(*result, "StatisticsResult/TestStatistic");
        EXPECT_NEAR(z, r[2] * std::sqrt(r[0] * r[1] / (r[0] + r[1])), 1e-12);
        const std::vector<double> s = crosscheck::RunSciPy("from scipy.special import kolmogorov\nprint('%.17g' % kolmogorov(" +
                                                           crosscheck::Text(z) + "))\n");
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(Number(*result, "StatisticsResult/AsymptoticSig2Tailed"), s[0], kSeriesTolerance) << "Z = " << z;
    }
}

}  // namespace
