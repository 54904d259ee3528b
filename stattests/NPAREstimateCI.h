// Confidence intervals for the share of the first of two groups of one field, by up to three
// methods: Clopper-Pearson, Jeffreys and profile likelihood. The groups come from
// TwoGroupFormation, as for the binomial test. An estimate: its result carries no decision.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "stattests/NPARTest.h"
#include "stattests/ProportionIntervals.h"
#include "stattests/TwoGroupFormation.h"

class NPAREstimateCI : public NPARTest {
public:
    explicit NPAREstimateCI(std::unique_ptr<MCSettings> settings);

    void SetUnivariateResults(UnivariateResults* results) override;
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    const TwoGroupFormation& Groups() const { return groups; }
    const std::optional<proportion::Interval>& ClopperPearson() const { return clopperPearson; }
    const std::optional<proportion::Interval>& Jeffreys() const { return jeffreys; }
    const std::optional<proportion::Interval>& ProfileLikelihood() const { return profile; }

private:
    void ComputeIntervals();
    void AddConditionTable(XMLElement& algorithm) const;
    void AddMethodTable(XMLElement& algorithm, const char* method, const proportion::Interval& interval) const;

    UnivariateResults* univariateResults = nullptr;
    bool doClopperPearson = false;
    bool doJeffreys = false;
    bool doProfileLikelihood = false;
    double confidenceLevel = 0.95;
    TwoGroupFormation groups;
    int64_t totalN = 0;
    std::optional<proportion::Interval> clopperPearson;
    std::optional<proportion::Interval> jeffreys;
    std::optional<proportion::Interval> profile;
};
