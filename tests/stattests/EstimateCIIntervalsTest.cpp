// Proportion intervals against R: Clopper-Pearson from binom.test(x, n, conf.level)$conf.int,
// Jeffreys from qbeta(alpha / 2 or 1 - alpha / 2, x + 0.5, n - x + 0.5), profile likelihood from
// uniroot(L(q) - L(x / n) + qchisq(conf, 1) / 2, tol = 1e-15) on each side of x / n.
// Tolerances: 1e-10 relative for the beta and F quantiles (both sides invert the incomplete beta
// function to near machine precision); 1e-7 relative for the profile bounds, the accuracy that
// uniroot's absolute tolerance leaves on the smallest bound compared (1.35e-7).
#include <gtest/gtest.h>

#include <cmath>

#include "algcore/MCDistFun.h"
#include "stattests/ProportionIntervals.h"

namespace {

void ExpectRelNear(double expected, double actual, double rel)
{
    EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << "expected " << expected;
}

struct IntervalCase {
    int64_t x;
    int64_t n;
    double confidence;
    double cpLower, cpUpper, jLower, jUpper, plLower, plUpper;
};

const IntervalCase kCases[] = {
    {0, 10, 0.95, 0, 0.30849710781876083, 0, 0.21719626750921051, 0, 0.17475332804982982},
    {10, 10, 0.95, 0.69150289218123917, 1, 0.78280373249078949, 1, 0.82524667195017021, 1},
    {5, 10, 0.95, 0.18708602844739858, 0.81291397155260148, 0.22352867025270526, 0.77647132974729471,
     0.21761377050431086, 0.78238622949568914},
    {3, 17, 0.95, 0.037985068070625981, 0.43431787284428391, 0.052347657050673839, 0.40012266262331397,
     0.047082952439931686, 0.39633040345692838},
    {1, 1000, 0.99, 5.0125292607775124e-06, 0.0074062869383529906, 3.5869213337286921e-05,
     0.0064001160473838832, 1.3521968828408945e-05, 0.0061150635592768579},
    {1, 3, 0.999, 0.00016669445216306686, 0.98703389391400975, 0.0027933318404764406, 0.96383817392549798,
     0.0006608369108484605, 0.97396920446988566},
    {2, 3, 0.999, 0.012966106085991002, 0.999833305547837, 0.036161826074503647, 0.99720666815952375,
     0.026030795530114351, 0.99933916308915161},
    {1, 100000, 0.99, 5.0125416979164099e-08, 7.4298906213904914e-05, 3.5860970515830219e-07,
     6.4188882617055739e-05, 1.3515365313172729e-07, 6.1306111165717703e-05},
    {40, 50, 0.9, 0.68440393857998594, 0.88727838658592406, 0.6956136455762959, 0.87940324258433322,
     0.6972514857918426, 0.88148099243692313},
    {0, 7, 0.9, 0, 0.34816365513116077, 0, 0.23246478161285566, 0, 0.17572667902773509},
    {7, 7, 0.8, 0.71968567300115194, 1, 0.82995883370085144, 1, 0.889307278373623, 1},
};

TEST(EstimateCIIntervalsTest, AllThreeMethodsMatchR)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << " of " << c.n << " at " << c.confidence);
        const int64_t y = c.n - c.x;
        const auto cp = proportion::ClopperPearson(c.x, y, c.confidence);
        ExpectRelNear(c.cpLower, cp.lower, 1e-10);
        ExpectRelNear(c.cpUpper, cp.upper, 1e-10);
        const auto j = proportion::Jeffreys(c.x, y, c.confidence);
        ExpectRelNear(c.jLower, j.lower, 1e-10);
        ExpectRelNear(c.jUpper, j.upper, 1e-10);
        proportion::Interval pl{};
        ASSERT_TRUE(proportion::ProfileLikelihood(c.x, y, c.confidence, pl));
        ExpectRelNear(c.plLower, pl.lower, 1e-7);
        ExpectRelNear(c.plUpper, pl.upper, 1e-7);
    }
}

TEST(EstimateCIIntervalsTest, BoundsAtTheEdgesAreExact)
{
    // x = 0: lower bounds exactly 0, the profile upper bound 1 - e^(c1 / (-2n)).
    const double c1 = MCDistFun::IdfChi(0.95, 1.0);
    proportion::Interval pl{};
    ASSERT_TRUE(proportion::ProfileLikelihood(0, 12, 0.95, pl));
    EXPECT_EQ(pl.lower, 0.0);
    EXPECT_DOUBLE_EQ(pl.upper, 1.0 - std::exp(c1 / -24.0));
    EXPECT_EQ(proportion::ClopperPearson(0, 12, 0.95).lower, 0.0);
    EXPECT_EQ(proportion::Jeffreys(0, 12, 0.95).lower, 0.0);
    // x = n: upper bounds exactly 1, the profile lower bound e^(c1 / (-2n)).
    ASSERT_TRUE(proportion::ProfileLikelihood(12, 0, 0.95, pl));
    EXPECT_EQ(pl.upper, 1.0);
    EXPECT_DOUBLE_EQ(pl.lower, std::exp(c1 / -24.0));
    EXPECT_EQ(proportion::ClopperPearson(12, 0, 0.95).upper, 1.0);
    EXPECT_EQ(proportion::Jeffreys(12, 0, 0.95).upper, 1.0);
}

TEST(EstimateCIIntervalsTest, HalfOfTenGivesIntervalsSymmetricAboutOneHalf)
{
    proportion::Interval pl{};
    ASSERT_TRUE(proportion::ProfileLikelihood(5, 5, 0.95, pl));
    const proportion::Interval intervals[] = {proportion::ClopperPearson(5, 5, 0.95),
                                              proportion::Jeffreys(5, 5, 0.95), pl};
    for (const auto& interval : intervals) EXPECT_NEAR(interval.lower + interval.upper, 1.0, 1e-14);
}

TEST(EstimateCIIntervalsTest, ProfileBoundsStayInsideAndBracketTheEstimate)
{
    // One success or one failure at high confidence is where a plain Newton search from the
    // Jeffreys bounds overshoots past 0 or 1; small counts among many cases are where an absolute
    // stopping tolerance loses the bound. Each bound must lie strictly between 0, p and 1 and be
    // a root of the likelihood-ratio equation to 1e-9.
    const double confidences[] = {0.9, 0.95, 0.99, 0.995, 0.999};
    const int64_t sizes[] = {2, 3, 7, 50, 1000, 1000000, 10000000000LL};
    for (double confidence : confidences) {
        const double c1 = MCDistFun::IdfChi(confidence, 1.0);
        for (int64_t n : sizes) {
            for (int64_t x : {int64_t{1}, n / 2, n - 1}) {
                if (x < 1 || x >= n) continue;
                SCOPED_TRACE(testing::Message() << x << " of " << n << " at " << confidence);
                proportion::Interval pl{};
                ASSERT_TRUE(proportion::ProfileLikelihood(x, n - x, confidence, pl));
                const double dx = static_cast<double>(x);
                const double dy = static_cast<double>(n - x);
                const double p = dx / (dx + dy);
                EXPECT_GT(pl.lower, 0.0);
                EXPECT_LT(pl.lower, p);
                EXPECT_GT(pl.upper, p);
                EXPECT_LE(pl.upper, 1.0);
                auto ratio = [&](double q) {
                    return 2.0 * (dx * std::log(p / q) + dy * (std::log1p(-p) - std::log1p(-q)));
                };
                EXPECT_NEAR(ratio(pl.lower), c1, 1e-9 * std::max(1.0, dx));
                if (pl.upper < 1.0) {
                    EXPECT_NEAR(ratio(pl.upper), c1, 1e-9 * std::max(1.0, dx));
                }
            }
        }
    }
}

}  // namespace
