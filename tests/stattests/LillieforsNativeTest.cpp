/*
 * Drives the native Lilliefors one-sample test object directly: setters for the fitted
 * distribution, Monte Carlo sample count, seed, significance level and the weight and value
 * vectors are checked, then CalcTestStatistics yields the statistic, a simulated p-value and its
 * interval. RunTest holds the usual call order (distribution, count, seed, optional weights,
 * values, compute) and returns every output. An error from any setter stays on the object and is
 * returned by later setters and by the computation. Statistics are compared with R, equal seeds
 * must give equal results, weights must act as repeated values, and p-values from samples of the
 * fitted family must be spread evenly.
 */
#include "stattests/NPARNativeLillieforsOneSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/MCMV.h"
#include "algcore/MCRandomValues.h"

namespace {

using Lilliefors = NPARNativeLillieforsOneSample;

// Codes as the cases below use them: an argument out of range, no usable values, values and
// weights of different lengths, and weights that are absent or sum to zero.
constexpr int32_t kBadArgument = 222601;
constexpr int32_t kNoValues = 222602;
constexpr int32_t kSizeMismatch = 222609;
constexpr int32_t kNoWeights = 222612;

// Twelve values with one exact tie (3.4).
std::vector<double> SmallSample()
{
    return {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 6.1, 3.9, 4.0, 2.2, 3.4};
}

struct RunResult {
    MCStatus status;
    double d, p, lower, upper;
};

// Values come by copy, since the object sorts the vectors it is given, so the caller's sample
// stays as it was; weights come by pointer and are reordered along with the values. Each setter
// must succeed, while the computation's status is returned so failing cases can still be
// inspected.
RunResult RunTest(std::vector<double> values, Lilliefors::DistributionFunc dist, long nsample, long seed,
              std::vector<long>* weights = nullptr)
{
    Lilliefors test;
    EXPECT_TRUE(test.SetDistFunc(dist).IsOK());
    EXPECT_TRUE(test.SetNSample(nsample).IsOK());
    EXPECT_TRUE(test.SetRandomSeed(seed).IsOK());
    if (weights != nullptr) {
        EXPECT_TRUE(test.SetWeightVar(weights).IsOK());
    }
    EXPECT_TRUE(test.SetTestVar(&values).IsOK());
    const MCStatus status = test.CalcTestStatistics();
    return {status, test.GetLillieforsTestStatistics(), test.GetPvalue(), test.GetAsymptoticCILower(),
            test.GetAsymptoticCIUpper()};
}

TEST(NativeLillieforsTest, ArgumentChecks)
{
    struct Case {
        const char* what;
        MCStatus (*call)(Lilliefors&);
        int32_t code;  // 0: accepted
    };
    // Bounds as tested: 100 to 1,000,000 simulations, seed 0 and 2^32 rejected but 1 accepted,
    // level strictly between 0 and 1, and distribution code 3 outside the enumeration.
    const std::vector<Case> cases = {
        {"nsample 99", [](Lilliefors& t) { return t.SetNSample(99); }, kBadArgument},
        {"nsample 100", [](Lilliefors& t) { return t.SetNSample(100); }, 0},
        {"nsample 1000000", [](Lilliefors& t) { return t.SetNSample(1000000); }, 0},
        {"nsample 1000001", [](Lilliefors& t) { return t.SetNSample(1000001); }, kBadArgument},
        {"seed 0", [](Lilliefors& t) { return t.SetRandomSeed(0); }, kBadArgument},
        {"seed 1", [](Lilliefors& t) { return t.SetRandomSeed(1); }, 0},
        {"seed 2^32", [](Lilliefors& t) { return t.SetRandomSeed(4294967296L); }, kBadArgument},
        {"level 0", [](Lilliefors& t) { return t.SetSignLevel(0.0); }, kBadArgument},
        {"level 1", [](Lilliefors& t) { return t.SetSignLevel(1.0); }, kBadArgument},
        {"level 0.05", [](Lilliefors& t) { return t.SetSignLevel(0.05); }, 0},
        {"distribution 3",
         [](Lilliefors& t) { return t.SetDistFunc(static_cast<Lilliefors::DistributionFunc>(3)); }, kBadArgument},
        {"distribution 2", [](Lilliefors& t) { return t.SetDistFunc(Lilliefors::EXPONENTIAL); }, 0},
    };
    for (const auto& c : cases) {
        Lilliefors test;
        EXPECT_EQ(c.call(test).GetErrorCode(), c.code) << c.what;
    }
}

TEST(NativeLillieforsTest, VectorChecks)
{
    std::vector<double> empty;
    std::vector<double> three = {1, 2, 3};
    std::vector<long> two = {1, 1};
    std::vector<long> zeroSum = {0, 0, 0};
    std::vector<long> noWeights;
    {
        Lilliefors t;
        EXPECT_EQ(t.SetTestVar(&empty).GetErrorCode(), kNoValues);
    }
    {
        Lilliefors t;
        EXPECT_EQ(t.SetTestVar(nullptr).GetErrorCode(), kNoValues);
    }
    {
        Lilliefors t;
        EXPECT_EQ(t.SetWeightVar(&noWeights).GetErrorCode(), kNoWeights);
    }
    {
        Lilliefors t;
        EXPECT_EQ(t.SetWeightVar(&zeroSum).GetErrorCode(), kNoWeights);
    }
    {
        // The size check runs on whichever vector is set second, so both orders are tried.
        Lilliefors t;  // weights first, values of another size
        ASSERT_TRUE(t.SetWeightVar(&two).IsOK());
        EXPECT_EQ(t.SetTestVar(&three).GetErrorCode(), kSizeMismatch);
    }
    {
        Lilliefors t;  // values first
        ASSERT_TRUE(t.SetTestVar(&three).IsOK());
        EXPECT_EQ(t.SetWeightVar(&two).GetErrorCode(), kSizeMismatch);
    }
    {
        // Missing values pass the setter but leave nothing for the computation, which then reports
        // no values.
        Lilliefors t;  // no usable entry
        std::vector<double> missing = {MCMV::Missing(), MCMV::Missing()};
        ASSERT_TRUE(t.SetTestVar(&missing).IsOK());
        EXPECT_EQ(t.CalcTestStatistics().GetErrorCode(), kNoValues);
    }
    {
        Lilliefors t;  // nothing set
        EXPECT_EQ(t.CalcTestStatistics().GetErrorCode(), kNoValues);
    }
}

TEST(NativeLillieforsTest, ErrorsAreSticky)
{
    Lilliefors test;
    // Once 5 simulations are rejected, even valid later calls (500 simulations, uniform) and the
    // computation return the same code, the statistic stays 0 and the vector is left unsorted.
    ASSERT_EQ(test.SetNSample(5).GetErrorCode(), kBadArgument);
    std::vector<double> values = SmallSample();
    EXPECT_EQ(test.SetTestVar(&values).GetErrorCode(), kBadArgument);
    EXPECT_EQ(test.SetNSample(500).GetErrorCode(), kBadArgument);
    EXPECT_EQ(test.SetDistFunc(Lilliefors::UNIFORM).GetErrorCode(), kBadArgument);
    EXPECT_EQ(test.CalcTestStatistics().GetErrorCode(), kBadArgument);
    EXPECT_EQ(test.GetLillieforsTestStatistics(), 0.0);
    EXPECT_EQ(values, SmallSample());  // not touched
}

TEST(NativeLillieforsTest, StatisticMatchesR)
{
    // R: ks.test(x, "pnorm", mean(x), sd(x)), ks.test(x, "pexp", 1 / mean(x)),
    // ks.test(x, "punif", min(x), max(x)); the statistic is the same computation, so it must agree
    // to rounding (1e-14).
    struct Case {
        Lilliefors::DistributionFunc dist;
        double d;
    };
    const std::vector<Case> cases = {
        {Lilliefors::NORMAL, 0.14123375171941094},
        {Lilliefors::EXPONENTIAL, 0.41080749798890964},
        {Lilliefors::UNIFORM, 0.24999999999999983},
    };
    for (const auto& c : cases) {
        // 100 simulations and seed 1 are the smallest accepted settings; the statistic comes from
        // the data alone, so the values from R hold whatever they are.
        const RunResult r = RunTest(SmallSample(), c.dist, 100, 1);
        ASSERT_TRUE(r.status.IsOK()) << c.dist;
        EXPECT_NEAR(r.d, c.d, 1e-14) << c.dist;
    }
}

TEST(NativeLillieforsTest, SameSeedSameSignificance)
{
    const RunResult a = RunTest(SmallSample(), Lilliefors::NORMAL, 2000, 12345);
    const RunResult b = RunTest(SmallSample(), Lilliefors::NORMAL, 2000, 12345);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.p, b.p);
    EXPECT_EQ(a.lower, b.lower);
    EXPECT_EQ(a.upper, b.upper);
    EXPECT_GT(a.p, 0.0);
    EXPECT_LT(a.p, 1.0);

    // A second computation on the same object (its vectors are sorted by now) repeats it.
    std::vector<double> values = SmallSample();
    Lilliefors test;
    test.SetNSample(2000);
    test.SetRandomSeed(12345);
    test.SetTestVar(&values);
    ASSERT_TRUE(test.CalcTestStatistics().IsOK());
    // Equal results need the second computation to restart the simulation from the stored seed and
    // to give the same statistic on input already sorted by the first.
    ASSERT_TRUE(test.CalcTestStatistics().IsOK());
    EXPECT_EQ(test.GetPvalue(), a.p);
    EXPECT_EQ(test.GetLillieforsTestStatistics(), a.d);
}

TEST(NativeLillieforsTest, WeightsActAsRepeatedValuesAndStayBesideTheirValues)
{
    std::vector<double> values = {3.0, 1.0, 2.5, 4.0, 1.5};
    std::vector<long> weights = {2, 1, 3, 1, 2};
    // Each value repeated as often as its weight: 2 + 1 + 3 + 1 + 2 = 9 values.
    std::vector<double> expanded = {3.0, 3.0, 1.0, 2.5, 2.5, 2.5, 4.0, 1.5, 1.5};
    for (auto dist : {Lilliefors::NORMAL, Lilliefors::UNIFORM, Lilliefors::EXPONENTIAL}) {
        std::vector<double> v = values;
        std::vector<long> w = weights;
        const RunResult weighted = RunTest(v, dist, 500, 99, &w);
        const RunResult plain = RunTest(expanded, dist, 500, 99);
        ASSERT_TRUE(weighted.status.IsOK());
        EXPECT_NEAR(weighted.d, plain.d, 1e-15) << dist;
        // Exact equality of p with the same seed means the simulation sees the same total of 9
        // cases in both runs.
        EXPECT_EQ(weighted.p, plain.p) << dist;
    }
    Lilliefors test;
    test.SetWeightVar(&weights);
    test.SetTestVar(&values);
    ASSERT_TRUE(test.CalcTestStatistics().IsOK());
    // The values end sorted ascending and each weight moves with its value: 1.0 keeps 1, 1.5 keeps
    // 2, 2.5 keeps 3, and so on.
    EXPECT_EQ(values, (std::vector<double>{1.0, 1.5, 2.5, 3.0, 4.0}));
    EXPECT_EQ(weights, (std::vector<long>{1, 2, 3, 2, 1}));
}

TEST(NativeLillieforsTest, ZeroSignificanceHasAZeroWidthInterval)
{
    // Forty values of which thirty are equal: no normal sample comes near that statistic.
    std::vector<double> values(30, 1.0);
    for (int i = 0; i < 10; ++i)
        values.push_back(2.0 + i);
    const RunResult r = RunTest(values, Lilliefors::NORMAL, 200, 5);
    ASSERT_TRUE(r.status.IsOK());
    // No simulated sample reaches the statistic, so p = 0; then p (1 - p) = 0 and the interval
    // shrinks to the point 0.
    EXPECT_EQ(r.p, 0.0);
    EXPECT_EQ(r.lower, 0.0);
    EXPECT_EQ(r.upper, 0.0);
}

TEST(NativeLillieforsTest, IntervalOfTheMonteCarloShare)
{
    // 99% interval (default level 0.01): p +- 2.5758293035489 sqrt(p (1 - p) / count), kept
    // within [0, 1].
    const RunResult r = RunTest(SmallSample(), Lilliefors::NORMAL, 1000, 3);
    ASSERT_GT(r.p, 0.0);
    // 2.5758 is the normal quantile at 0.995, which gives a two-sided 99% interval; the count is
    // the 1000 simulations.
    const double half = 2.5758293035489004 * std::sqrt(r.p * (1 - r.p) / 1000.0);
    EXPECT_NEAR(r.lower, std::max(0.0, r.p - half), 1e-12);
    EXPECT_NEAR(r.upper, std::min(1.0, r.p + half), 1e-12);
}

TEST(NativeLillieforsTest, DegenerateFitsAreErrors)
{
    struct Case {
        Lilliefors::DistributionFunc dist;
        std::vector<double> values;
        int32_t code;
    };
    // The normal fit needs a nonzero spread (a constant or a single value fails), the uniform
    // needs max above min, and the exponential fails when every value is 0.
    const std::vector<Case> cases = {
        {Lilliefors::NORMAL, {2.5, 2.5, 2.5}, 222615},
        {Lilliefors::NORMAL, {2.5}, 222615},
        {Lilliefors::UNIFORM, {4.0, 4.0}, 222616},
        {Lilliefors::EXPONENTIAL, {0.0, 0.0}, 222613},
    };
    for (const auto& c : cases) {
        Lilliefors test;
        std::vector<double> values = c.values;
        test.SetDistFunc(c.dist);
        test.SetTestVar(&values);
        EXPECT_EQ(test.CalcTestStatistics().GetErrorCode(), c.code) << c.dist;
    }
}

// Draws a sample of the given distribution (normal mean 10 sd 2, uniform on (2, 5),
// exponential of mean 3).
std::vector<double> Draw(MCRandomValues& random, Lilliefors::DistributionFunc dist, int n)
{
    // The exponential is drawn by inversion, -3 ln U, from the uniform draws of the argument-free
    // SetParamUniform.
    if (dist == Lilliefors::NORMAL)
        random.SetParamNormal(10.0, 4.0);
    else if (dist == Lilliefors::UNIFORM)
        random.SetParamUniform(2.0, 5.0);
    else
        random.SetParamUniform();
    std::vector<double> out(n);
    for (double& x : out) {
        x = random.GetRandom();
        if (dist == Lilliefors::EXPONENTIAL)
            x = -std::log(x) * 3.0;
    }
    return out;
}

// Samples drawn from the hypothesised family give p-values spread evenly over (0, 1): a
// simulation that did not refit each sample, or drew from the wrong family, would pile them up.
TEST(NativeLillieforsTest, SignificanceIsCalibratedUnderTheNullHypothesis)
{
    constexpr int kReplicates = 200;
    for (auto dist : {Lilliefors::NORMAL, Lilliefors::UNIFORM, Lilliefors::EXPONENTIAL}) {
        MCRandomValues random;
        random.SetSeed(4242);
        int small = 0;
        double sum = 0.0;
        for (int r = 0; r < kReplicates; ++r) {
            // Data come from one generator seeded 4242, so each replicate's sample differs yet the
            // run repeats, while each simulation gets its own seed, 7 + r.
            const RunResult result = RunTest(Draw(random, dist, 30), dist, 200, 7 + r);
            ASSERT_TRUE(result.status.IsOK());
            sum += result.p;
            small += result.p <= 0.1 ? 1 : 0;
        }
        // Three standard errors: 0.02 for the mean of uniform p-values, 0.021 for the share.
        EXPECT_NEAR(sum / kReplicates, 0.5, 0.061) << dist;
        EXPECT_NEAR(static_cast<double>(small) / kReplicates, 0.1, 0.064) << dist;
    }
}

}  // namespace
