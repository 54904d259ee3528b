#include "stattests/LillieforsSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stattests/LillieforsApproximation.h"

namespace {

LillieforsSimulationSetup NormalSetup(int64_t n, double observed, int32_t count)
{
    LillieforsSimulationSetup setup;
    setup.distribution = LillieforsDistribution::kNormal;
    setup.fit = {0.0, 0.0, 50.0, 3.0};
    setup.sampleSize = n;
    setup.observed = observed;
    setup.simulationCount = count;
    setup.seed = 31;
    return setup;
}

TEST(LillieforsSimulationTest, NormalShareAgreesWithTheAnalyticApproximation)
{
    // The D at which the analytic approximation gives 0.05 for n = 20; about 5% of simulated
    // samples must reach it (SE 0.0022 with 10000 samples; the approximation itself is good to
    // a few percent of p).
    double low = 0.1, high = 0.4;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        (LillieforsApproximateSig(mid, 20).p > 0.05 ? low : high) = mid;
    }
    std::vector<double> buffer;
    const LillieforsSimulationResult result =
        RunLillieforsSimulation(NormalSetup(20, low, 10000), buffer, {});
    EXPECT_NEAR(result.pValue, 0.05, 0.01);
    EXPECT_EQ(buffer.size(), 20u);
}

TEST(LillieforsSimulationTest, ObservedZeroIsAlwaysReachedAndOneNever)
{
    std::vector<double> buffer;
    EXPECT_EQ(RunLillieforsSimulation(NormalSetup(10, 0.0, 100), buffer, {}).pValue, 1.0);
    const LillieforsSimulationResult never = RunLillieforsSimulation(NormalSetup(10, 1.0, 100), buffer, {});
    EXPECT_EQ(never.exceedCount, 0);
    EXPECT_EQ(never.ciLower, 0.0);
    EXPECT_EQ(never.ciUpper, 0.0);
}

TEST(LillieforsSimulationTest, CancellationStopsBetweenSamples)
{
    int polls = 0;
    std::vector<double> buffer;
    const LillieforsSimulationResult result =
        RunLillieforsSimulation(NormalSetup(50, 0.1, 1000), buffer, [&polls] { return ++polls > 3; });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(polls, 4);
}

TEST(LillieforsSimulationTest, SimulatedStatisticOfSmallSamples)
{
    // Uniform refit on its own range: F = 0, 1/4, 3/4, 1 against steps of 1/4.
    EXPECT_DOUBLE_EQ(SimulatedStatistic(LillieforsDistribution::kUniform, {0, 1, 3, 4}), 0.25);
    // Exponential refit to mean 1: F(x) = 1 - e^-x at x = 0.5, 1, 1.5.
    const double f1 = 1 - std::exp(-0.5), f3 = 1 - std::exp(-1.5);
    EXPECT_DOUBLE_EQ(SimulatedStatistic(LillieforsDistribution::kExponential, {0.5, 1.0, 1.5}),
                     std::max(f1, 1.0 - f3));
}

}  // namespace
