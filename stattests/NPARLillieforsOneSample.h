// Lilliefors test of a continuous field: the Kolmogorov-Smirnov statistic against a normal,
// uniform or exponential distribution fitted to the sample itself, with a Monte Carlo
// significance and its confidence interval. Parameters are estimated in a first pass; the
// statistic is computed in a second pass over the records sorted by the field's value, and the
// simulation runs at the end of that pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "stattests/FittedOneSampleTest.h"
#include "stattests/LillieforsSimulation.h"
#include "config/OptionDefaults.h"

class NPARLillieforsOneSample : public FittedOneSampleTest {
public:
    explicit NPARLillieforsOneSample(std::unique_ptr<MCSettings> settings);
    ~NPARLillieforsOneSample() override;

    // Polled between simulated samples, so that a long simulation can be stopped.
    void SetCancelCheck(std::function<bool()> check) { cancelCheck = std::move(check); }

    std::unique_ptr<XMLElement> CreateResult() override;

    double GetStatistic() const { return statistic; }
    double GetPValue() const { return pValue; }
    double GetCILower() const { return ciLower; }
    double GetCIUpper() const { return ciUpper; }

private:
    void ReadSettings() override;
    void PrepareFirstCycle() override;
    void PrepareSecondCycle() override;
    void ResetStatistic() override { statistic = 0.0; }
    bool Accepts(double x) const override;
    bool RefusesValues() const override { return distribution == LillieforsDistribution::kExponential; }
    int32_t NoValidCasesCode() const override;
    void AddGroup(double v, int64_t c, int64_t g) override;
    // By simulation, with the fitted distribution.
    void ComputeSignificance() override;

    LillieforsFit Fit() const { return {params.minimum, params.maximum, params.mean, params.stdDev}; }
    void AddExcludedWarning();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    LillieforsDistribution distribution = LillieforsDistribution::kNormal;
    int32_t simulationCount = option_defaults::kMonteCarloSamples;
    int32_t seed = option_defaults::kSeed;
    double pValue = 0.0;
    double ciAlpha = 1.0;
    double statistic = 0.0;
    double ciLower = 0.0;
    double ciUpper = 0.0;
    std::vector<double> simulated;
    std::function<bool()> cancelCheck;
};
