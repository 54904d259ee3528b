// The k-sample median test: whether k groups (categories of a grouping field) share the median of
// a continuous test field. The records of all groups are pooled to find the median (or the user
// gives it), each group's weight at or below and above it forms a k x 2 table, and the table's
// chi-square is tested; two groups add Yates' correction or, up to 30 cases, Fisher's exact test.
// Records arrive sorted by the test field (keyed worker).
//
// Passes: counts; box-plot hinges and the pooled median; outliers and the table. Pairwise
// comparisons take two more passes (each pair's own median, then its table), the stepwise search
// two per step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/HingeTracker.h"
#include "stattests/GroupBoxPlots.h"
#include "stattests/KSampleTest.h"
#include "stattests/MedianChiSquare.h"
#include "stattests/StepwiseSearch.h"

class NPARKSMedian : public KSampleTest {
public:
    explicit NPARKSMedian(std::unique_ptr<MCSettings> settings);
    ~NPARKSMedian() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

private:
    enum class Phase { kMain, kPairwise, kStepwise, kDone };

    // The groups of the whole test, of a pair or of a stepwise candidate, with their own median.
    struct Subset {
        std::vector<int64_t> slots;
        HingeTracker medianTracker;
        double median = 0.0;
        MedianTable table;
        MedianChiSquareResult result;
        double adjusted = MCMV::Missing();
    };

    void ReadSettings();
    bool StartCounting();
    void StartSubset(Subset& subset);
    void EndMainPass();
    void EndComparisonPass();
    void FinishMainTest();
    void StartPairs();
    void StartStep();
    void Test(Subset& subset, int32_t mode);
    void AddToSubset(Subset& subset, int64_t slot, double x, int64_t w, bool counting) const;
    const std::vector<std::size_t>& SubsetsOf(int64_t slot) const;
    double DecidingSignificance() const;
    void AddStatisticsTable(XMLElement& algorithm) const;
    void AddComparisonTables(XMLElement& algorithm) const;

    UnivariateResults* univariateResults = nullptr;
    bool userMedian = false;
    Phase phase = Phase::kMain;
    int32_t subPass = 0;
    GroupBoxPlots boxPlots;
    Subset whole;
    std::vector<int64_t> mainSlots;  // groups with data
    bool fisherDone = false;
    double fisherSignificance = MCMV::Missing();
    bool yatesDone = false;
    ComparisonOutcome yates;
    // Pairs, or the current stepwise candidates, and which of them hold each group.
    std::vector<Subset> subsets;
    std::vector<std::vector<std::size_t>> subsetsOfSlot;
    std::vector<PairComparison> pairs;
    StepwiseSearch search;
    std::vector<int64_t> positionOfSlot;
};
