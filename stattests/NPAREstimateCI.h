// Confidence intervals for the share of the first of two groups of one field, by up to three
// methods: Clopper-Pearson, Jeffreys and profile likelihood. The groups come from
// TwoGroupFormation, as for the binomial test. An estimate: its result carries no decision.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stattests/ProportionIntervals.h"
#include "stattests/TwoGroupTest.h"

class NPAREstimateCI : public TwoGroupTest {
public:
    explicit NPAREstimateCI(std::unique_ptr<MCSettings> settings);

    std::unique_ptr<XMLElement> CreateResult() override;

    const std::optional<proportion::Interval>& ClopperPearson() const { return clopperPearson; }
    const std::optional<proportion::Interval>& Jeffreys() const { return jeffreys; }
    const std::optional<proportion::Interval>& ProfileLikelihood() const { return profile; }

private:
    void ReadSettings() override;
    // The intervals asked for.
    void Compute() override;
    void AddConditionTable(XMLElement& algorithm) const;
    void AddMethodTable(XMLElement& algorithm, const char* method, const proportion::Interval& interval) const;

    bool doClopperPearson = false;
    bool doJeffreys = false;
    bool doProfileLikelihood = false;
    double confidenceLevel = 0.95;
    std::optional<proportion::Interval> clopperPearson;
    std::optional<proportion::Interval> jeffreys;
    std::optional<proportion::Interval> profile;
};
