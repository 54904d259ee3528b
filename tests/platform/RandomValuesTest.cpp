#include "algcore/MCRandomValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> Draw(MCRandomValues& rv, int n)
{
    std::vector<double> v(n);
    for (auto& x : v)
        x = rv.GetRandom();
    return v;
}

// The generator's portability rests on this value, which the C++ standard fixes.
TEST(RandomValuesTest, EngineMatchesStandard)
{
    std::mt19937 engine;
    engine.discard(9999);
    EXPECT_EQ(engine(), 4123659995u);
}

// Reference values from NumPy's legacy RandomState, which uses the same seeding, 53-bit
// uniform and polar normal transform:
//   r = numpy.random.RandomState(12345); r.random_sample(5)        (and uniform(-3, 5, 4),
//   standard_normal(6), normal(10, 1.5, 5) on fresh RandomState(12345) objects)
TEST(RandomValuesTest, GoldenSequencesForSeed12345)
{
    MCRandomValues rv;
    rv.SetSeed(12345);
    rv.SetParamUniform();
    const std::vector<double> unit = {0.9296160928171479, 0.3163755545817859, 0.18391881167709445,
                                      0.2045602785530397, 0.5677250290816866};
    EXPECT_EQ(Draw(rv, 5), unit);

    rv.SetSeed(12345);
    rv.SetParamUniform(-3.0, 5.0);
    const std::vector<double> uniform = {4.436928742537183, -0.4689955633457128, -1.5286495065832444,
                                         -1.3635177715756823};
    EXPECT_EQ(Draw(rv, 4), uniform);

    // The normal values go through std::log, so allow a few ulps for other math libraries.
    const std::vector<double> standard = {-0.20470765948471295, 0.47894333805754824, -0.5194387150567381,
                                          -0.55573030434749,    1.9657805725027142,  1.3934058329729904};
    rv.SetSeed(12345);
    rv.SetParamNormal(0.0, 1.0);
    const auto gotStandard = Draw(rv, 6);
    for (std::size_t i = 0; i < standard.size(); ++i)
        EXPECT_DOUBLE_EQ(gotStandard[i], standard[i]) << i;

    const std::vector<double> normal = {9.692938510772931, 10.718415007086323, 9.220841927414893,
                                        9.166404543478764, 12.94867085875407};
    rv.SetSeed(12345);
    rv.SetParamNormal(10.0, 2.25);
    const auto gotNormal = Draw(rv, 5);
    for (std::size_t i = 0; i < normal.size(); ++i)
        EXPECT_DOUBLE_EQ(gotNormal[i], normal[i]) << i;
}

TEST(RandomValuesTest, SeedDeterminesSequence)
{
    MCRandomValues a, b;
    a.SetSeed(2000000);
    b.SetSeed(2000000);
    a.SetParamNormal(1.0, 4.0);
    b.SetParamNormal(1.0, 4.0);
    const auto first = Draw(a, 1001);  // odd count: a spare normal is pending
    EXPECT_EQ(first, Draw(b, 1001));

    // Reseeding restarts the sequence and forgets the pending spare value.
    a.SetSeed(2000000);
    EXPECT_EQ(Draw(a, 1001), first);

    MCRandomValues c;
    c.SetSeed(2000001);
    c.SetParamNormal(1.0, 4.0);
    EXPECT_NE(Draw(c, 1001), first);

    std::vector<double> bulk(1001);
    c.SetSeed(2000000);
    c.Fill(bulk.data(), bulk.size());
    EXPECT_EQ(bulk, first);
}

// Mean and variance of 1e5 draws within 5 standard errors of the distribution's values.
TEST(RandomValuesTest, MomentsMatchDistribution)
{
    struct Case {
        const char* what;
        bool normal;
        double p1, p2;
        double mean, variance, fourthCentral;
    };
    const std::vector<Case> cases = {
        {"uniform(0,1)", false, 0.0, 1.0, 0.5, 1.0 / 12, 1.0 / 80},
        {"uniform(2,5)", false, 2.0, 5.0, 3.5, 9.0 / 12, 81.0 / 80},
        {"normal(10,4)", true, 10.0, 4.0, 10.0, 4.0, 3 * 16.0},
        {"normal(-3,0.01)", true, -3.0, 0.01, -3.0, 0.01, 3 * 1e-4},
    };
    const int n = 100000;
    for (const auto& c : cases) {
        MCRandomValues rv;
        rv.SetSeed(987654321u);
        if (c.normal)
            rv.SetParamNormal(c.p1, c.p2);
        else
            rv.SetParamUniform(c.p1, c.p2);
        const auto v = Draw(rv, n);
        double sum = 0.0, sumSq = 0.0;
        for (double x : v) {
            sum += x;
            if (!c.normal) {
                EXPECT_TRUE(x > c.p1 && x < c.p2) << c.what << " drew " << x;
            }
        }
        const double mean = sum / n;
        for (double x : v)
            sumSq += (x - mean) * (x - mean);
        const double variance = sumSq / (n - 1);
        EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.variance / n)) << c.what;
        const double varianceSe = std::sqrt((c.fourthCentral - c.variance * c.variance) / n);
        EXPECT_NEAR(variance, c.variance, 5 * varianceSe) << c.what;
    }
}

}  // namespace
