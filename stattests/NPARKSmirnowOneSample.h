// One-sample Kolmogorov-Smirnov test of a continuous field against a uniform, Poisson, normal or
// exponential distribution. Parameters not given are estimated in a first pass; the statistic
// is computed in a second pass over the records sorted by the field's value.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "stattests/DistributionParameters.h"
#include "stattests/HypothesisedCdf.h"
#include "stattests/NPARTest.h"
#include "stattests/ValueGroups.h"

class NPARKSmirnowOneSample : public NPARTest {
public:
    enum Distribution : int32_t {
        kUniform = 0,
        kPoisson = 1,
        kNormal = 2,
        kExponential = 3,
    };

    explicit NPARKSmirnowOneSample(std::unique_ptr<MCSettings> settings);
    ~NPARKSmirnowOneSample() override;

    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetMaxAbsDifference() const { return maxAbsDifference; }
    double GetMaxPositiveDifference() const { return maxPositiveDifference; }
    double GetMaxNegativeDifference() const { return maxNegativeDifference; }
    double GetPValue() const { return pValue; }
    double GetZStatistic() const { return zStatistic; }
    bool IsPLowerBound() const { return pIsLowerBound; }
    int64_t GetTotalN() const { return totalN; }

private:
    void ReadSettings();
    void RequestEstimate(DistributionParameters::Estimate which);
    void PrepareFirstCycle();
    void PrepareSecondCycle();
    void ResetStatistic();
    bool IsValid(double x, int64_t w);
    void EvaluateGroup(double v, int64_t c, int64_t g);
    double Empirical(double y, int64_t m) const;
    void UpdateDifferences(double d);
    void ComputeSignificance();

    double NormalAt(double y);
    double UniformAt(double y);
    double ExponentialAt(double y);
    double PoissonAt(double y);

    void AddExcludedWarning();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    int32_t distribution = kNormal;
    double (NPARKSmirnowOneSample::*cdf)(double) = &NPARKSmirnowOneSample::NormalAt;
    int32_t weightIndex = -1;
    int32_t variableIndex = -1;
    int64_t excludedRecords = 0;
    int64_t excludedWeight = 0;
    double sigLevel = 0.05;
    DistributionParameters params;
    bool isUseSample = false;
    double maxAbsDifference = -DBL_MAX;
    double maxPositiveDifference = -DBL_MAX;
    double maxNegativeDifference = DBL_MAX;
    // Weighted counts in 64 bits: large frequency weights must not wrap.
    int64_t totalN = 0;
    double pValue = 0.0;
    double zStatistic = 0.0;
    bool pIsLowerBound = false;
    uint64_t cycle = 0;
    double previousEmpirical = 0.0;
    ValueGroups groups;
    std::optional<PoissonCdf> poisson;
};
