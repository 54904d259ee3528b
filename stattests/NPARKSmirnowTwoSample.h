// Two-sample Kolmogorov-Smirnov test: whether a continuous field has the same distribution in two
// groups of records. The records arrive sorted by the test field; the first pass counts the
// groups, the second walks both empirical distribution functions and keeps their largest
// differences, referred through Z = D sqrt(n1 n2 / (n1 + n2)) to the Kolmogorov distribution.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "stattests/TwoSampleTest.h"

class NPARKSmirnowTwoSample : public TwoSampleTest {
public:
    explicit NPARKSmirnowTwoSample(std::unique_ptr<MCSettings> settings);

    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return !Failed() && passNumber == 1; }
    MCStatus EndPass() override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetD() const { return d; }
    double GetZ() const { return z; }
    double GetSig() const { return significance; }

private:
    void ReadSettings();
    void EvaluateDifference();
    void Finish();
    void AddStatisticsTable(XMLElement& algorithm) const;

    int64_t n[2] = {0, 0};
    int64_t cumulative[2] = {0, 0};
    bool valueOpen = false;
    double openValue = 0.0;
    double largestPositive = -std::numeric_limits<double>::max();
    double largestNegative = std::numeric_limits<double>::max();
    double d = 0.0;
    double z = 0.0;
    double significance = 1.0;
};
