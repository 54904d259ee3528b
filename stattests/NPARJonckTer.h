// Jonckheere-Terpstra test of k groups (categories of a grouping field, in category-code order)
// against an ordered alternative: the distribution of a continuous test field shifting one way
// from group to group. Records arrive sorted by the test field (keyed worker).
//
// Passes: counts and the pooled ranking (tie terms, mean ranks); J and the box-plot hinges;
// outliers. Pairwise comparisons take one more pass, the stepwise search one per step; both are
// one-sided (see DirectionalSignificance).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stattests/GroupBoxPlots.h"
#include "stattests/JonckheereStatistic.h"
#include "stattests/KSampleTest.h"
#include "stattests/NPARRank.h"
#include "stattests/StepwiseSearch.h"

class NPARJonckTer : public KSampleTest {
public:
    explicit NPARJonckTer(std::unique_ptr<MCSettings> settings);
    ~NPARJonckTer() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    // The one-sided significance of a comparison: with the default order (smallest to largest)
    // the tail on the side of z; with the reverse order the lower tail, where a descending trend
    // lies.
    static double DirectionalSignificance(double z, bool smallestToLargest);

    const ComparisonOutcome& GetOutcome() const { return outcome; }

private:
    enum class Phase { kMain, kPairwise, kStepwise, kDone };

    void ReadSettings();
    void StartMain();
    void EndMainStatistic();
    void ExamineRequests();
    void StartPairs();
    void StartStep();
    void EndComparisonPass();
    ComparisonOutcome Outcome(const std::vector<int64_t>& slots, double j) const;
    double MeanRankOf(int64_t slot) const;
    std::vector<double> MeanRanks(const std::vector<int64_t>& slots) const;

    UnivariateResults* univariateResults = nullptr;
    bool smallestToLargest = true;
    Phase phase = Phase::kMain;
    int32_t passNumber = 0;
    NPARRank ranking{false};
    TieTerms ties;
    GroupBoxPlots boxPlots;
    std::vector<int64_t> allSlots;
    std::vector<int64_t> slotsWithData;
    std::vector<JonckheereCount> counters;  // the whole test's, or the pairs', or the candidates'
    std::vector<std::vector<int64_t>> counterSlots;
    std::vector<std::vector<std::size_t>> countersOfSlot;
    ComparisonOutcome outcome;
    std::string direction = "directionNone";
    std::vector<PairComparison> pairs;
    StepwiseSearch search;
};
