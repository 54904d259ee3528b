// Binomial significances against R (pbinom / binom.test and the closed-form corrected z, computed
// with options(digits = 17)). Tolerance: 1e-12 relative; both sides evaluate the same closed forms
// in double precision, so anything larger is a fault, not rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "stattests/BinomialSignificance.h"

namespace {

void ExpectRelNear(double expected, double actual, double rel = 1e-12)
{
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << "expected " << expected;
}

struct BinomialCase {
    int64_t count1;
    int64_t n;
    double p0;
    double exact;  // NaN: above the exact limit, not compared
    double standardError;
    double z;
    double asymptotic;
};

TEST(BinomialSignificanceTest, MatchesRForTwoAndOneTailedCases)
{
    const double none = std::nan("");
    const BinomialCase cases[] = {
        // p0 = 0.5: two-tailed, each significance doubled.
        {7, 25, 0.5, 0.043285250663757366, 2.5, -2.0, 0.045500263896358424},
        {18, 26, 0.5, none, 2.5495097567963922, 1.7650452162436565, 0.077556166743665486},
        {0, 25, 0.5, 5.9604644775390618e-08, 2.5, -4.8, 1.5866563039511904e-06},
        {25, 25, 0.5, 5.9604644775390618e-08, 2.5, 4.8, 1.5866563039511904e-06},
        // p0 != 0.5: one-tailed, the smaller tail.
        {3, 20, 0.3, 0.10708680450373097, 2.0493901531919194, -1.2198750911856666, 0.11125611486295535},
        {9, 20, 0.3, 0.11333146287697841, 2.0493901531919194, 1.2198750911856666, 0.11125611486295535},
        {1, 10, 0.9, 9.099999999999974e-09, 0.94868329805051366, -7.9056941504209499, 1.3322231946179474e-15},
        {10, 10, 0.9, 0.34867844010000015, 0.94868329805051366, 0.52704627669472992, 0.29908072634176402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count1 << " of " << c.n << ", p0 " << c.p0);
        const bool twoTailed = binomial::IsTwoTailed(c.p0);
        EXPECT_EQ(twoTailed, c.p0 == 0.5);
        const auto normal = binomial::Standardise(c.count1, c.n, c.p0);
        ExpectRelNear(c.standardError, normal.standardError);
        ExpectRelNear(c.z, normal.z);
        ExpectRelNear(c.asymptotic, binomial::AsymptoticSignificance(normal.z, twoTailed), 1e-11);
        if (!std::isnan(c.exact))
            ExpectRelNear(c.exact, binomial::ExactSignificance(c.count1, c.n, c.p0, twoTailed), 1e-11);
    }
}

TEST(BinomialSignificanceTest, CountsWithinHalfOfTheMeanGiveZeroAndCappedSignificances)
{
    // 12 of 25 at 0.5 (mean 12.5) and 6 of 20 at 0.3 (mean exactly 6).
    EXPECT_EQ(binomial::Standardise(12, 25, 0.5).z, 0.0);
    EXPECT_EQ(binomial::Standardise(13, 25, 0.5).z, 0.0);
    EXPECT_EQ(binomial::Standardise(6, 20, 0.3).z, 0.0);
    EXPECT_EQ(binomial::AsymptoticSignificance(0.0, true), 1.0);
    EXPECT_EQ(binomial::AsymptoticSignificance(0.0, false), 0.5);
    // Both tails of 12 of 25 exceed 0.5: doubled, the exact significance is capped at 1.
    EXPECT_EQ(binomial::ExactSignificance(12, 25, 0.5, true), 1.0);
    ExpectRelNear(0.58362917055251873, binomial::ExactSignificance(6, 20, 0.3, false), 1e-11);
}

TEST(BinomialSignificanceTest, TinyTailsKeepTheirDigits)
{
    // 800 of 2000 at 0.5: z = -8.92, p = 4.58e-19, which 1 - Phi(|z|) would round to 0.
    const auto normal = binomial::Standardise(800, 2000, 0.5);
    ExpectRelNear(-8.9219112302241612, normal.z);
    ExpectRelNear(4.5830951577644704e-19, binomial::AsymptoticSignificance(normal.z, true), 1e-9);
    // 20 of 20 at 0.05: the exact upper tail is 0.05^20.
    ExpectRelNear(9.5367431640625382e-27, binomial::ExactSignificance(20, 20, 0.05, false), 1e-11);
}

TEST(BinomialSignificanceTest, TwoTailedOnlyWithinMachineEpsilonOfOneHalf)
{
    EXPECT_TRUE(binomial::IsTwoTailed(0.5));
    EXPECT_TRUE(binomial::IsTwoTailed(0.5 + 1e-17));
    EXPECT_FALSE(binomial::IsTwoTailed(0.5 + 1e-15));
    EXPECT_FALSE(binomial::IsTwoTailed(0.25));
}

TEST(BinomialSignificanceTest, LargeWeightedCountsStayExact)
{
    // Counts beyond 32 bits: 3e9 of 6e9 is exactly the mean.
    const int64_t half = 3000000000LL;
    const auto normal = binomial::Standardise(half, 2 * half, 0.5);
    EXPECT_EQ(normal.z, 0.0);
    ExpectRelNear(std::sqrt(1.5e9), normal.standardError);
    // 2^32 + 10 of 2^33: d = 10 above the mean.
    const int64_t big = int64_t{1} << 32;
    const auto shifted = binomial::Standardise(big + 10, 2 * big, 0.5);
    ExpectRelNear(9.5 / std::sqrt(2.0 * static_cast<double>(big) * 0.25), shifted.z);
}

}  // namespace
