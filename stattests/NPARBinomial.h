// Binomial test: is the share of the first of two groups of one field equal to p0? The groups
// come from TwoGroupFormation. Every sample gets a continuity-corrected normal significance,
// samples of at most 25 cases also the exact binomial one; both are two-tailed for p0 = 0.5 and
// one-tailed otherwise. The asymptotic significance decides.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "algcore/MCMV.h"
#include "stattests/NPARTest.h"
#include "stattests/TwoGroupFormation.h"

class NPARBinomial : public NPARTest {
public:
    explicit NPARBinomial(std::unique_ptr<MCSettings> settings);

    void SetUnivariateResults(UnivariateResults* results) override;
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    const TwoGroupFormation& Groups() const { return groups; }
    double GetAsymptoticP() const { return asymptoticP; }
    double GetExactP() const { return exactP; }
    double GetZ() const { return zStatistic; }
    bool HasExactP() const;

private:
    void ComputeSignificances();
    void AddNote();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddComparisonTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    UnivariateResults* univariateResults = nullptr;
    double sigLevel = 0.05;
    double testProbability = 0.5;
    TwoGroupFormation groups;
    int64_t totalN = 0;
    std::array<double, 4> percentages{};
    double asymptoticP = MCMV::Missing();
    double exactP = MCMV::Missing();
    bool twoTailed = false;
    double standardError = 0.0;
    double zStatistic = 0.0;
};
