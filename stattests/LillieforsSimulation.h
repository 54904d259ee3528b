// The Monte Carlo significance of the Lilliefors test: samples of the observed size are drawn
// from the fitted distribution, each is refitted to its own parameters, and the share of
// simulated statistics at least as large as the observed one is the p-value.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum class LillieforsDistribution : int32_t {
    kUniform = 0,
    kNormal = 1,
    kExponential = 2,
};

// Parameters fitted to the observed sample.
struct LillieforsFit {
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double stdDev = 0.0;
};

// The fitted distribution function at y.
double LillieforsCdf(LillieforsDistribution distribution, const LillieforsFit& fit, double y);

// The largest distance of F from the empirical function across one group of equal values:
// c is the weighted count up to and including the group, g its weight, n the sample size.
double LillieforsGroupDistance(double f, int64_t c, int64_t g, int64_t n);

// The statistic of one simulated sample, sorted ascending, against its own refitted parameters.
double SimulatedStatistic(LillieforsDistribution distribution, const std::vector<double>& sorted);

struct LillieforsSimulationSetup {
    LillieforsDistribution distribution = LillieforsDistribution::kNormal;
    LillieforsFit fit;
    int64_t sampleSize = 0;
    double observed = 0.0;  // D of the observed sample
    int32_t simulationCount = 10000;
    uint32_t seed = 2000000;
    double alpha = 0.01;  // of the two-sided confidence interval of the p-value
};

struct LillieforsSimulationResult {
    int64_t exceedCount = 0;
    double pValue = 0.0;
    double ciLower = 0.0;
    double ciUpper = 0.0;
    bool cancelled = false;
};

// `simulated` is the caller's buffer, reused for every sample. `cancelled` is polled between
// samples (may be empty); when it answers true the run stops and reports `cancelled`.
// Throws std::bad_alloc when a sample of this size cannot be held.
LillieforsSimulationResult RunLillieforsSimulation(const LillieforsSimulationSetup& setup,
                                                   std::vector<double>& simulated,
                                                   const std::function<bool()>& cancelled);
