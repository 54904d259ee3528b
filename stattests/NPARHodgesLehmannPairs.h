// Hodges-Lehmann estimate of the median difference between two related fields (second minus
// first): the weighted median of the Walsh averages of the differences, with an asymptotic
// confidence interval whose limits are the averages at the ranks that the normal approximation of
// the signed-rank statistic gives. An estimate, not a test: no decision.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "stattests/FieldPair.h"
#include "stattests/NPARRank.h"
#include "stattests/NPARTest.h"

class NPARHodgesLehmannPairs : public NPARTest {
public:
    explicit NPARHodgesLehmannPairs(std::unique_ptr<MCSettings> settings);

    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetEstimate() const { return estimate; }
    double GetLower() const { return lower; }
    double GetUpper() const { return upper; }
    double GetExpectedRank() const { return expectedRank; }
    double GetRankStandardError() const { return rankStandardError; }

private:
    // Applies the shift that makes every difference positive when some are zero.
    void ShiftDifferences();
    void ComputeRankSpread();
    void ComputeEstimates();

    FieldPair pair;
    double confidenceLevel = 0.95;
    int64_t positiveCount = 0;
    int64_t negativeCount = 0;
    int64_t zeroCount = 0;
    double minimumDifference = std::numeric_limits<double>::max();
    double shift = 0.0;
    // (difference, truncated weight) of every record of positive weight.
    std::vector<std::pair<double, double>> differences;
    NPARRank ranker{false};
    double expectedRank = 0.0;
    double rankStandardError = 0.0;
    double estimate = 0.0;
    double lower = 0.0;
    double upper = 0.0;
};
