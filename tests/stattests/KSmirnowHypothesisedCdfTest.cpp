#include "stattests/HypothesisedCdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "algcore/MCDistFun.h"
#include "algcore/MCMV.h"

namespace {

TEST(HypothesisedCdfTest, ContinuousFunctions)
{
    EXPECT_DOUBLE_EQ(UniformCdf(2.5, 2.0, 4.0), 0.25);
    EXPECT_DOUBLE_EQ(NormalCdf(1.0, 1.0, 3.0), 0.5);
    EXPECT_NEAR(NormalCdf(4.0, 1.0, 3.0), 0.84134474606854293, 1e-15);  // R: pnorm(1)
    EXPECT_NEAR(ExponentialCdf(2.0, 4.0), 1.0 - std::exp(-0.5), 1e-15);
    EXPECT_EQ(ExponentialCdf(0.0, 4.0), 0.0);
    // Far in the tail the exponential vanishes: the function is 1, not missing.
    EXPECT_EQ(ExponentialCdf(1e6, 1.0), 1.0);
    EXPECT_TRUE(MCMV::IsMissing(ExponentialCdf(std::numeric_limits<double>::quiet_NaN(), 1.0)));
}

TEST(HypothesisedCdfTest, PoissonSumAgreesWithTheIncompleteGamma)
{
    // Ascending arguments reuse the running sum; the reference is algcore's closed form.
    for (double mean : {0.3, 4.0, 57.5, 2500.0}) {
        PoissonCdf cdf(mean);
        EXPECT_EQ(cdf(-1.0), 0.0);
        for (double y = 0.0; y <= 3.0 * mean + 20.0; y += 1.0 + std::floor(mean / 50.0))
            EXPECT_NEAR(cdf(y), MCDistFun::CdfPoisson(y, mean), 1e-12) << "mean " << mean << " y " << y;
    }
}

TEST(HypothesisedCdfTest, PoissonRestartsForSmallerArgumentsAndStopsWhenSaturated)
{
    PoissonCdf cdf(3.0);
    const double at5 = cdf(5.0);
    const double far = cdf(1e15);  // must not sum 1e15 terms
    EXPECT_NEAR(far, 1.0, 1e-15);
    EXPECT_EQ(cdf(5.0), at5);
    EXPECT_NEAR(cdf(2.0), MCDistFun::CdfPoisson(2.0, 3.0), 1e-15);
    EXPECT_EQ(cdf(2.7), cdf(2.0));  // floor of the argument
}

}  // namespace
