// One-sample Kolmogorov-Smirnov test of a continuous field against a uniform, Poisson, normal or
// exponential distribution, with given parameters or ones estimated from the sample.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "stattests/FittedOneSampleTest.h"
#include "stattests/HypothesisedCdf.h"

class NPARKSmirnowOneSample : public FittedOneSampleTest {
public:
    enum Distribution : int32_t {
        kUniform = 0,
        kPoisson = 1,
        kNormal = 2,
        kExponential = 3,
    };

    explicit NPARKSmirnowOneSample(std::unique_ptr<MCSettings> settings);
    ~NPARKSmirnowOneSample() override;

    std::unique_ptr<XMLElement> CreateResult() override;

    double GetMaxAbsDifference() const { return maxAbsDifference; }
    double GetMaxPositiveDifference() const { return maxPositiveDifference; }
    double GetMaxNegativeDifference() const { return maxNegativeDifference; }
    double GetPValue() const { return pValue; }
    double GetZStatistic() const { return zStatistic; }
    bool IsPLowerBound() const { return pIsLowerBound; }

private:
    void ReadSettings() override;
    void PrepareFirstCycle() override;
    void PrepareSecondCycle() override;
    void ResetStatistic() override;
    bool Accepts(double x) const override;
    bool RefusesValues() const override { return distribution == kPoisson; }
    void Exclude(double x, int64_t w) override;
    void Count(double x, int64_t w) override;
    // A given uniform range and the exponential's 0 bound the support.
    bool CountsValues() const override
    {
        return distribution == kUniform ? !params.EstimatesRange() : distribution == kExponential;
    }
    bool OutsideSupport(double x) const;
    int32_t NoValidCasesCode() const override;
    void AddGroup(double v, int64_t c, int64_t g) override;
    void ComputeSignificance() override;

    void FlushGroups();
    bool CannotPassExtremes(double below, double at, double lower, double upper) const;
    void RequestEstimate(DistributionParameters::Estimate which);
    double Empirical(int64_t m) const;
    void UpdateDifferences(double d);

    double NormalAt(double y);
    double UniformAt(double y);
    double ExponentialAt(double y);
    double PoissonAt(double y);

    void AddOutsideSupportNote();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    int32_t distribution = kNormal;
    double (NPARKSmirnowOneSample::*cdf)(double) = &NPARKSmirnowOneSample::NormalAt;
    bool isUseSample = false;
    double maxAbsDifference = -DBL_MAX;
    double maxPositiveDifference = -DBL_MAX;
    double maxNegativeDifference = DBL_MAX;
    double pValue = 0.0;
    double zStatistic = 0.0;
    bool pIsLowerBound = false;
    double previousEmpirical = 0.0;
    // Weight of the values the hypothesised distribution cannot produce; they are counted.
    int64_t outsideWeight = 0;
    std::optional<PoissonCdf> poisson;
    // Groups of equal values of a continuous distribution, held back to be evaluated together:
    // the value and the weighted count up to and including it.
    struct HeldGroup {
        double value;
        int64_t count;
    };
    std::array<HeldGroup, 32> held{};
    std::size_t heldCount = 0;
};
