// Wilcoxon matched-pairs signed-rank test: whether the median of the differences (second field
// minus first) is 0. The absolute non-zero differences are ranked with mid-ranks at the end of
// the first pass; T+ is referred to its normal approximation with the tie correction and without a
// continuity correction.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "stattests/NPARRank.h"
#include "stattests/PairedDifferenceTest.h"
#include "stattests/SignedDifferences.h"
#include "stattests/SignedRankStatistic.h"

class NPARWilcoxonPairs : public PairedDifferenceTest {
public:
    explicit NPARWilcoxonPairs(std::unique_ptr<MCSettings> settings);

    const SignedRankResult& GetResult() const { return result; }
    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRun(const RecordRun& run) override;

private:
    void AddDifference(double d, int64_t w) override;
    void ComputeStatistic() override;
    const char* ResultName() const override { return "RWilcoxonSignedRanks"; }
    const char* ConditionKey() const override { return "R_WilcoxonSignedRanks_2"; }
    double DecidingSignificance() const override { return result.pTwoTailed; }
    void AddStatisticsTable(XMLElement& algorithm) const override;

    SignedDifferences differences;
    // Only rank sums are read, so the ranker keeps no per-value rank lists.
    NPARRank ranker{false};
    SignedRankResult result;
    UnivariateResults* univariateResults = nullptr;
};
