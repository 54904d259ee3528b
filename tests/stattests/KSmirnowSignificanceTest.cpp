#include "stattests/KolmogorovSignificance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The Kolmogorov upper tail summed until the terms vanish.
double FullSeries(double z)
{
    double sum = 0.0;
    for (int k = 1; k <= 200; ++k)
        sum += (k % 2 == 1 ? 2.0 : -2.0) * std::exp(-2.0 * k * k * z * z);
    return sum;
}

TEST(KolmogorovSignificanceTest, TruncatedSeriesMatchesTheFullSeries)
{
    // The short series are accurate to about 1e-6 over their ranges; beyond 3.1 the tail
    // (below 1e-8) is reported as 0.
    for (double z = 0.27; z < 3.1; z += 0.01) {
        double p = -1.0;
        ASSERT_TRUE(KolmogorovAsymptoticSig(z, p)) << z;
        EXPECT_NEAR(p, FullSeries(z), 1e-6) << "z = " << z;
    }
}

TEST(KolmogorovSignificanceTest, RangeEnds)
{
    struct Case {
        double z;
        double p;
    };
    const std::vector<Case> cases = {
        {0.0, 1.0}, {0.2699999, 1.0}, {3.1, 0.0}, {10.0, 0.0},
    };
    for (const auto& c : cases) {
        double p = -1.0;
        ASSERT_TRUE(KolmogorovAsymptoticSig(c.z, p));
        EXPECT_EQ(p, c.p) << "z = " << c.z;
    }
    double p = 0.27;
    EXPECT_TRUE(KolmogorovAsymptoticSig(0.27, p));
    EXPECT_LT(p, 1.0);
    EXPECT_TRUE(KolmogorovAsymptoticSig(3.0999, p));
    EXPECT_GT(p, 0.0);
}

TEST(KolmogorovSignificanceTest, NotANumberCannotBeEvaluated)
{
    double p = 0.5;
    EXPECT_FALSE(KolmogorovAsymptoticSig(std::numeric_limits<double>::quiet_NaN(), p));
    EXPECT_EQ(p, 0.5);
}

}  // namespace
