// The runs statistics against a closed-form computation in R (mu = 2AB/N + 1,
// sigma^2 = 2AB(2AB - N) / (N^2 (N - 1)), continuity correction below 50 cases), printed with
// options(digits = 17). Tolerance 1e-12 relative: the same formulas in double precision.
#include <gtest/gtest.h>

#include <cmath>

#include "stattests/RunsStatistics.h"

namespace {

void ExpectRelNear(double expected, double actual, double rel = 1e-12)
{
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << "expected " << expected;
}

struct RunsCase {
    int64_t a;
    int64_t b;
    int64_t runs;
    double mu;
    double sigma;
    double z;
    double p;
};

TEST(RunsStatisticsTest, MatchesClosedFormOnBothSidesOfTheCorrectionSwitch)
{
    const RunsCase cases[] = {
        // 1, 1, 5, 5, 1 cut at 3: A = 2, B = 3, R = 3; |R - mu| = 0.4 gives z = 0 and p = 1.
        {2, 3, 3, 3.4, 0.91651513899116799, 0.0, 1.0},
        // N = 49: corrected; |d| = 0.49 is within the half and gives z = 0, p = 1.
        {24, 25, 25, 25.489795918367346, 3.4618766232015048, 0.0, 1.0},
        {24, 25, 20, 25.489795918367346, 3.4618766232015048, -1.4413557909388575, 0.14948419310367098},
        {24, 25, 32, 25.489795918367346, 3.4618766232015048, 1.7361115764069273, 0.08254410785553809},
        // N = 50: uncorrected; the small difference 0.04 is kept.
        {24, 26, 26, 25.96, 3.4935555831051119, 0.011449653239650675, 0.99086469805203614},
        {25, 25, 20, 26.0, 3.4992710611188258, -1.7146428199482247, 0.086410732973700027},
        {3, 3, 6, 4.0, 1.0954451150103321, 1.3693063937629153, 0.17090352023079744},
        // A tiny two-tailed significance keeps its digits.
        {500, 500, 300, 501.0, 15.803472711709594, -12.718723515184667, 4.6540086928289371e-37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << ", B " << c.b << ", R " << c.runs);
        const auto out = runs::TestRuns(c.a, c.b, c.runs);
        ExpectRelNear(c.mu, out.expected);
        ExpectRelNear(c.sigma, out.standardDeviation);
        ExpectRelNear(c.z, out.z);
        ExpectRelNear(c.p, out.significance, 1e-10);
    }
}

TEST(RunsStatisticsTest, LargeWeightedGroupsDoNotOverflow)
{
    // 3e9 cases per group: 2AB = 1.8e19 exceeds 64-bit integers, so the moments are formed in
    // doubles. With as many runs as the mean, z = 0.
    const int64_t a = 3000000000LL;
    const auto out = runs::TestRuns(a, a, a + 1);
    ExpectRelNear(3000000001.0, out.expected);
    ExpectRelNear(std::sqrt(1.8e19 * (1.8e19 - 6e9) / (3.6e19 * (6e9 - 1.0))), out.standardDeviation);
    EXPECT_NEAR(out.z, 0.0, 1e-9);
    EXPECT_NEAR(out.significance, 1.0, 1e-9);
}

}  // namespace
