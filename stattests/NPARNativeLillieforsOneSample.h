// Stand-alone Lilliefors test for outside callers: fill it with a value vector (and optionally
// frequency weights), choose the distribution, and read the statistic, the Monte Carlo p-value
// and its confidence interval. The same seed gives the same p-value on every run.
//
// Every setter returns the object's status; once an error is recorded every call returns it
// unchanged. The caller's vectors are not owned; the computation sorts them in place (with
// weights, each weight stays beside its value).
#pragma once

#include <cstdint>
#include <vector>

#include "algcore/Export.h"
#include "algcore/MCStatus.h"
#include "stattests/LillieforsSimulation.h"

class NPAR_EXPORT NPARNativeLillieforsOneSample {
public:
    enum DistributionFunc : int32_t {
        UNIFORM = 0,
        NORMAL = 1,
        EXPONENTIAL = 2,
    };

    NPARNativeLillieforsOneSample();
    NPARNativeLillieforsOneSample(const NPARNativeLillieforsOneSample& other);
    NPARNativeLillieforsOneSample& operator=(const NPARNativeLillieforsOneSample& other);
    virtual ~NPARNativeLillieforsOneSample();

    MCStatus SetTestVar(std::vector<double>* testValues);
    MCStatus SetWeightVar(std::vector<long>* weightValues);
    MCStatus SetDistFunc(DistributionFunc func);
    MCStatus SetNSample(long count);
    MCStatus SetRandomSeed(long randomSeed);
    MCStatus SetSignLevel(double level);

    MCStatus CalcTestStatistics();

    double GetLillieforsTestStatistics() const { return statistic; }
    double GetPvalue() const { return pValue; }
    double GetAsymptoticCILower() const { return ciLower; }
    double GetAsymptoticCIUpper() const { return ciUpper; }

private:
    double CalcUniform(double y) const;
    double CalcNormal(double y) const;
    double CalcExponential(double y) const;
    LillieforsFit Fit() const;

    bool IsUsable(std::size_t index) const;
    long WeightAt(std::size_t index) const { return weights != nullptr ? (*weights)[index] : 1; }
    void LFDataSort();
    MCStatus CalcVariableStatistics();
    MCStatus CheckFit();
    void ReadGroups();
    void IntermediateCalculation();
    MCStatus EstimatePVauleandCI();
    MCStatus Fail(int32_t code);

    DistributionFunc distribution = NORMAL;
    double (NPARNativeLillieforsOneSample::*cdf)(double) const = &NPARNativeLillieforsOneSample::CalcNormal;
    double minimum;
    double maximum;
    double mean;
    double stdDev;
    int64_t totalWeight = 0;  // N; 64 bits, so large frequency weights cannot wrap
    int64_t valueCount = 0;
    int64_t weightCount = 0;
    int64_t exceedCount = 0;
    int64_t cumulativeCount = 0;
    double currentValue = 0.0;
    int64_t currentWeight = 0;
    double pValue = 0.0;
    double statistic = 0.0;
    double ciLower = 0.0;
    double ciUpper = 0.0;
    double signLevel = 0.01;
    int32_t simulationCount = 10000;
    uint32_t seed = 2000000;
    std::vector<long>* weights = nullptr;
    std::vector<double>* values = nullptr;
    double groupValue;
    int64_t groupCount = 0;
    MCStatus status;
    std::vector<double> simulated;
};
