#include "stattests/LillieforsApproximation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/MCMV.h"

namespace {

TEST(LillieforsApproximationTest, SmallSamplesHaveNoSignificance)
{
    for (int64_t n : {0, 1, 4}) {
        const LillieforsApproxSig sig = LillieforsApproximateSig(0.3, n);
        EXPECT_TRUE(MCMV::IsMissing(sig.p)) << n;
        EXPECT_FALSE(sig.lowerBound);
    }
    EXPECT_FALSE(MCMV::IsMissing(LillieforsApproximateSig(0.3, 5).p));
}

TEST(LillieforsApproximationTest, TableRowsAndInterpolationWhereConsistent)
{
    struct Case {
        int64_t n;
        double d20, d15;
    };
    const std::vector<Case> cases = {
        {5, 0.289, 0.303},
        {20, 0.159, 0.166},
        {22, 0.159 + 0.4 * (0.143 - 0.159), 0.166 + 0.4 * (0.15 - 0.166)},  // between 20 and 25
        {100, 0.074, 0.077},
        // Just consistent: the 0.15 value stays below the formula's 0.10 value, so it is kept.
        {84, 0.115 + (44.0 / 60.0) * (0.074 - 0.115), 0.12 + (44.0 / 60.0) * (0.077 - 0.12)},
        {1000, 0.736 / std::sqrt(1000.0), 0.768 / std::sqrt(1000.0)},
    };
    for (const auto& c : cases) {
        const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(c.n);
        EXPECT_NEAR(cv.d20, c.d20, 1e-15) << "n = " << c.n;
        EXPECT_NEAR(cv.d15, c.d15, 1e-15) << "n = " << c.n;
    }
}

TEST(LillieforsApproximationTest, InconsistentInterpolationIsReplacedByScaledValues)
{
    // At n = 200 a straight line between the rows for 100 and 400 puts the 0.15 value (0.0643)
    // above the formula's 0.10 value (0.0579); D sqrt(n) interpolated in n keeps the order.
    const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(200);
    const double root = std::sqrt(200.0);
    EXPECT_NEAR(cv.d20, (0.74 + (0.74 - 0.74) / 3.0) / root, 1e-15);
    EXPECT_NEAR(cv.d15, (0.77 + (0.78 - 0.77) / 3.0) / root, 1e-15);
    EXPECT_NEAR(cv.d10, 0.0579, 1e-4);
    EXPECT_LT(cv.d15, cv.d10);
}

TEST(LillieforsApproximationTest, LevelsAtTheCriticalValues)
{
    for (int64_t n : {5, 22, 60, 200, 620, 1000}) {
        const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(n);
        EXPECT_DOUBLE_EQ(LillieforsApproximateSig(cv.d10, n).p, 0.1) << n;
        EXPECT_DOUBLE_EQ(LillieforsApproximateSig(cv.d15, n).p, 0.15) << n;
        const LillieforsApproxSig at20 = LillieforsApproximateSig(cv.d20, n);
        EXPECT_DOUBLE_EQ(at20.p, 0.2) << n;
        EXPECT_FALSE(at20.lowerBound);
        const LillieforsApproxSig below = LillieforsApproximateSig(cv.d20 - 1e-6, n);
        EXPECT_EQ(below.p, 0.2);
        EXPECT_TRUE(below.lowerBound);
    }
}

TEST(LillieforsApproximationTest, FormulaAboveTheTenPercentValue)
{
    // ln p = a D^2 + b D + c - ln 10 with the small-sample coefficients at n = 20.
    const double n = 20.0, d = 0.25;
    const double a = -7.01256 * (n + 2.78019), b = 2.99587 * std::sqrt(n + 2.78019);
    const double c = 2.1804661 + 0.974598 / std::sqrt(n) + 1.67997 / n;
    EXPECT_NEAR(LillieforsApproximateSig(d, 20).p, std::exp(a * d * d + b * d + c - 2.3025851), 1e-15);
    // Large samples use n^0.98 and n^0.49 scaling.
    const double m = 5000.0, e = 0.02;
    const double a2 = -7.90289126054 * std::pow(m, 0.98), b2 = 3.180370175721 * std::pow(m, 0.49);
    EXPECT_NEAR(LillieforsApproximateSig(e, 5000).p, std::exp(a2 * e * e + b2 * e + 2.2947256 - 2.3025851),
                1e-15);
}

// For every n from 5 to 1000 the significance must fall as D grows and must not jump at the
// critical values. Where the kept table puts the 0.15 value barely below the 0.10 one (1.2e-6
// at n = 656) the slope is steep, so the two sides are probed 1e-13 apart.
TEST(LillieforsApproximationTest, SignificanceIsContinuousAndFallingForEveryN)
{
    for (int64_t n = 5; n <= 1000; ++n) {
        const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(n);
        ASSERT_LT(cv.d20, cv.d15) << "n = " << n;
        ASSERT_LT(cv.d15, cv.d10) << "n = " << n;
        for (double c : {cv.d20, cv.d15, cv.d10}) {
            const double left = LillieforsApproximateSig(c - 1e-13, n).p;
            const double right = LillieforsApproximateSig(c + 1e-13, n).p;
            EXPECT_NEAR(left, right, 1e-7) << "n = " << n << " at " << c;
        }
        double previous = 1.0;
        const double top = 2.0 * cv.d10;
        for (int i = 0; i <= 2000; ++i) {
            const double d = top * i / 2000.0;
            const double p = LillieforsApproximateSig(d, n).p;
            ASSERT_LE(p, previous + 1e-12) << "n = " << n << " D = " << d;
            previous = p;
        }
    }
}

TEST(LillieforsApproximationTest, CriticalValuesStayOrderedForLargeSamples)
{
    for (int64_t n : {1001, 5000, 100000, 10000000, 2000000000}) {
        const LillieforsCriticalValues cv = LillieforsCriticalValuesFor(n);
        EXPECT_LT(cv.d20, cv.d15) << n;
        EXPECT_LT(cv.d15, cv.d10) << n;
    }
}

}  // namespace
