// One-sample Wilcoxon signed-rank test: whether the median of a continuous field equals a
// hypothesised value (the user's, or else the field's observed median). One pass over the
// records in any order; the differences are ranked at the end of the pass.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/NPARSortedIterator.h"
#include "stattests/NPARRank.h"
#include "stattests/NPARTest.h"
#include "stattests/SignedRankStatistic.h"
#include "config/OptionDefaults.h"

class NPARWilcoxonSR : public NPARTest {
public:
    explicit NPARWilcoxonSR(std::unique_ptr<MCSettings> settings);
    ~NPARWilcoxonSR() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetTestValue() const { return testValue; }
    double GetTotalN() const { return totalN; }
    double GetNonZeroN() const { return nonZeroN; }
    const SignedRankResult& GetResult() const { return result; }

private:
    void ReadSettings();
    [[gnu::noinline]] void AddRecord(const double* row);
    void CountUnweighted();
    bool RankFromSortedView();
    void AddDistributionTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    int32_t weightIndex = -1;
    int32_t variableIndex = -1;
    // The two as positions in a record, for the per-record work.
    std::size_t field = 0;
    std::size_t weightField = 0;
    bool userSpecifiesTestValue = option_defaults::kUserSpecifyTestValue;
    bool testValueKnown = false;
    double testValue = option_defaults::kTestValue;
    double observedMedian = 0.0;
    double sigLevel = 0.05;
    UnivariateResults* univariateResults = nullptr;
    double totalN = 0.0;
    // Records equal to the hypothesised median, in 64 bits against large weights.
    int64_t zeroDifferenceCount = 0;
    // Only rank sums are read, so the ranker keeps no per-value rank lists.
    NPARRank ranker{false};
    std::vector<std::pair<double, double>> differences;
    // The field's sorted view, when the run has one: the differences are then ranked from it
    // rather than collected and sorted again. When it cannot reproduce the sort of the
    // differences (weights that are not whole, NaN, records it does not hold) the test asks for
    // another pass and collects them after all.
    const NPARSortedIterator* sortedView = nullptr;
    bool collectDifferences = true;
    bool rerun = false;
    bool collectNextPass = false;
    int64_t records = 0;
    bool wholeWeights = true;
    double nonZeroN = 0.0;
    SignedRankResult result;
};
