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

#include "stattests/DistributionParameters.h"
#include "stattests/LillieforsSimulation.h"
#include "stattests/NPARTest.h"
#include "stattests/ValueGroups.h"

class NPARLillieforsOneSample : public NPARTest {
public:
    explicit NPARLillieforsOneSample(std::unique_ptr<MCSettings> settings);
    ~NPARLillieforsOneSample() override;

    // Polled between simulated samples, so that a long simulation can be stopped.
    void SetCancelCheck(std::function<bool()> check) { cancelCheck = std::move(check); }

    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetStatistic() const { return statistic; }
    double GetPValue() const { return pValue; }
    double GetCILower() const { return ciLower; }
    double GetCIUpper() const { return ciUpper; }
    int64_t GetTotalN() const { return totalN; }

private:
    void ReadSettings();
    void PrepareFirstCycle();
    void PrepareSecondCycle();
    void AddGroup(double v, int64_t c, int64_t g);
    void Simulate();
    LillieforsFit Fit() const { return {params.minimum, params.maximum, params.mean, params.stdDev}; }
    void AddExcludedWarning();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    LillieforsDistribution distribution = LillieforsDistribution::kNormal;
    int32_t weightIndex = -1;
    int32_t variableIndex = -1;
    int64_t excludedRecords = 0;
    int64_t excludedWeight = 0;
    double sigLevel = 0.05;
    DistributionParameters params;
    // Weighted counts in 64 bits: large frequency weights must not wrap.
    int64_t totalN = 0;
    ValueGroups groups;
    uint64_t cycle = 0;
    int32_t simulationCount = 10000;
    int32_t seed = 2000000;
    double pValue = 0.0;
    double ciAlpha = 1.0;
    double statistic = 0.0;
    double ciLower = 0.0;
    double ciUpper = 0.0;
    std::vector<double> simulated;
    std::function<bool()> cancelCheck;
};
