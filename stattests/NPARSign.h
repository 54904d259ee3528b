// Related-samples sign test: whether the median of the differences (second field minus first)
// is 0, from the signs alone. A continuity-corrected normal approximation always, the exact
// binomial significance as well for at most 25 non-zero differences.
#pragma once

#include <memory>

#include "stattests/PairedDifferenceTest.h"

class NPARSign : public PairedDifferenceTest {
public:
    explicit NPARSign(std::unique_ptr<MCSettings> settings);

    double GetZ() const { return zStatistic; }
    double GetAsymptoticP() const { return pAsymptotic; }
    bool HasExactP() const { return exactComputed; }
    MCStatus ProcessRun(const RecordRun& run) override;
    double GetExactP() const { return pExact; }

private:
    void CheckPair() override;
    void AddDifference(double, int64_t) override {}
    void ComputeStatistic() override;
    const char* ResultName() const override { return "RSign"; }
    const char* ConditionKey() const override { return "R_Sign_2"; }
    double DecidingSignificance() const override { return exactComputed ? pExact : pAsymptotic; }
    void AddStatisticsTable(XMLElement& algorithm) const override;

    double pAsymptotic = 0.0;
    double zStatistic = 0.0;
    double standardError = 0.0;
    bool exactComputed = false;
    double pExact = 0.0;
};
