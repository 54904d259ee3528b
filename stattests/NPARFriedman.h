// Friedman's two-way analysis of variance by ranks: whether k related fields (every record is
// one case measured on all of them) come from one distribution. Each case is ranked within
// itself; the rank sums give the tie-corrected chi-square statistic. With k > 2 the fields can be
// compared pairwise, or searched stepwise for homogeneous subsets (one further pass per step,
// since every subset is ranked again within each case). Records arrive in any order.
//
// Kendall's coefficient of concordance is the same computation with another result; it derives
// from this class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DescriptiveTypes.h"
#include "data/FieldMissing.h"
#include "output/ResultTables.h"
#include "stattests/DistinctValueCounts.h"
#include "stattests/FriedmanRankSums.h"
#include "stattests/ComparisonRequest.h"
#include "stattests/NPARTest.h"
#include "stattests/PairwiseComparisons.h"
#include "stattests/StepwiseSearch.h"

class NPARFriedman : public NPARTest {
public:
    explicit NPARFriedman(std::unique_ptr<MCSettings> settings);
    ~NPARFriedman() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetTotalN() const { return main.TotalN(); }
    double GetStatistic() const { return statistic; }
    double GetPValue() const { return pValue; }
    const std::vector<double>& GetMeanRanks() const { return meanRanks; }
    const std::vector<PairComparison>& GetPairs() const { return pairs; }
    const StepwiseSearch& GetStepwise() const { return search; }

protected:
    // What tells Friedman's test and Kendall's W apart besides the statistics table.
    struct Variant {
        const char* name;
        const char* conditionKey;
        int32_t tooFewFieldsCode;
        ComparisonCodes cancelled;
    };
    NPARFriedman(std::unique_ptr<MCSettings> settings, const Variant& variant);

    // "StatisticsResult".
    virtual void AddStatisticsTable(XMLElement& algorithm) const;

    double sigLevel = 0.05;
    double statistic = 0.0;
    double pValue = 1.0;
    FriedmanRankSums main;

private:
    enum Phase : int32_t { kMainPass = 0, kStepwiseSetUp = 1, kStepwisePass = 2, kFinished = 3 };

    void ReadSettings();
    int64_t WeightOf(const double* row) const
    {
        return weightIndex >= 0 ? TruncatedWeight(row[weightIndex]) : 1;
    }
    void ExpectFieldValues();
    // Forced inline: a call per case in the main pass costs as much as what it does.
    [[gnu::always_inline]] void AddFieldValues(const double* row, int64_t w);
    void EndMainPass();
    void ComparePairwise();
    void StartStepwise();
    // One rank-sum accumulator per stepwise candidate, over the candidate's fields.
    void ResetCandidates();
    void EndStepwisePass();
    // Moves the value rows into the result: a result is made once.
    void AddVariableInformation(XMLElement& algorithm);

    Variant variant;
    UnivariateResults* univariateResults = nullptr;
    std::vector<int32_t> fieldIndices;
    int32_t weightIndex = -1;
    ComparisonRequest request;
    bool settingsRead = false;
    int32_t phase = kMainPass;
    std::vector<double> meanRanks;
    // Per field, the (value, whole weight) of every case, reduced to distinct values at the end
    // of the main pass; a map per field would cost an allocation for every distinct value.
    std::vector<DistinctValueCounts> fieldValues;
    std::vector<result_tables::IntervalRows> valueRows;  // per field, until the result takes them
    std::vector<PairComparison> pairs;
    StepwiseSearch search;
    std::vector<FriedmanRankSums> candidates;
};
