// Binomial test: is the share of the first of two groups of one field equal to p0? The groups
// come from TwoGroupFormation. Every sample gets a continuity-corrected normal significance,
// samples of at most 25 cases also the exact binomial one; both are two-tailed for p0 = 0.5 and
// one-tailed otherwise. The asymptotic significance decides.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "algcore/MCMV.h"
#include "stattests/TwoGroupTest.h"
#include "config/OptionDefaults.h"

class NPARBinomial : public TwoGroupTest {
public:
    explicit NPARBinomial(std::unique_ptr<MCSettings> settings);

    std::unique_ptr<XMLElement> CreateResult() override;

    double GetAsymptoticP() const { return asymptoticP; }
    double GetExactP() const { return exactP; }
    double GetZ() const { return zStatistic; }
    bool HasExactP() const;

private:
    void ReadSettings() override;
    // The significances.
    void Compute() override;
    void AddNote();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddComparisonTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    double sigLevel = 0.05;
    double testProbability = option_defaults::kTestProbability;
    std::array<double, 4> percentages{};
    double asymptoticP = MCMV::Missing();
    double exactP = MCMV::Missing();
    bool twoTailed = false;
    double standardError = 0.0;
    double zStatistic = 0.0;
};
