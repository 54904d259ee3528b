// Mann-Whitney U test: whether a continuous field has the same distribution in two groups of
// records. The records arrive sorted by the test field; the first pass ranks both groups together
// (mid-ranks for ties) and tests U by the normal approximation with tie correction and, for small
// groups, by its exact distribution; the second pass fills each group's value distribution.
#pragma once

#include <cstdint>
#include <memory>

#include "stattests/NPARRank.h"
#include "stattests/TwoSampleTest.h"

class NPARMannWU : public TwoSampleTest {
public:
    explicit NPARMannWU(std::unique_ptr<MCSettings> settings);

    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override { return !Failed() && passNumber == 1; }
    MCStatus EndPass() override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetU() const { return u; }
    double GetW() const { return w; }
    double GetZ() const { return z; }
    double GetStandardError() const { return standardError; }
    double GetAsymptoticSig() const { return asymptoticSig; }
    bool HasExact() const { return exactComputed; }
    double GetExactSig() const { return exactSig; }

private:
    void ComputeStatistics();
    void AddStatisticsTable(XMLElement& algorithm) const;

    NPARRank ranker{false};
    double n1 = 0.0;
    double n2 = 0.0;
    int64_t totalN = 0;
    double meanRank1 = 0.0;
    double meanRank2 = 0.0;
    double u = 0.0;
    double w = 0.0;
    double z = 0.0;
    double standardError = 0.0;
    double asymptoticSig = 1.0;
    bool exactComputed = false;
    double exactSig = 1.0;
};
