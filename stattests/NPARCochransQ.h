// Cochran's Q test: whether k related dichotomous fields (every record is one case observed on
// all of them) have the same proportion of successes. Q comes from the fields' success counts
// and the cases' success counts, referred to chi-square with k - 1 degrees of freedom. With
// k >= 3 the fields can be compared pairwise, or searched stepwise for homogeneous subsets.
// Records arrive in any order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stattests/CochranSuccesses.h"
#include "stattests/ComparisonRequest.h"
#include "stattests/NPARTest.h"
#include "stattests/PairwiseComparisons.h"
#include "stattests/StepwiseSearch.h"

class MCVarList;

class NPARCochransQ : public NPARTest {
public:
    // The variable list gives the fields' categories and their values.
    NPARCochransQ(std::unique_ptr<MCSettings> settings, const MCVarList* variables);
    ~NPARCochransQ() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    int64_t GetTotalN() const { return totalN; }
    const std::vector<int64_t>& GetSuccessCounts() const { return successCounts; }
    double GetStatistic() const { return statistic; }
    double GetPValue() const { return pValue; }
    const std::vector<PairComparison>& GetPairs() const { return pairs; }
    const StepwiseSearch& GetStepwise() const { return search; }

private:
    enum Phase : int32_t { kMainPass = 0, kStepwiseSetUp = 1, kStepwisePass = 2, kFinished = 3 };

    void ReadSettings();
    void CheckFields();
    void EndMainPass();
    void ComparePairwise();
    void StartStepwise();
    void AddCaseToCandidates(const Record& record, int64_t weight);
    void EndStepwisePass();
    // Q of the fields at the ordered positions of `run`, from its sum of w R (s - R).
    ComparisonOutcome SubsetTest(const SubsetRun& run, double runSpread) const;
    void AddTwoClassTable(XMLElement& algorithm) const;
    void AddStatisticsTable(XMLElement& algorithm) const;

    const MCVarList* variables;
    UnivariateResults* univariateResults = nullptr;
    std::vector<int32_t> fieldIndices;
    int32_t weightIndex = -1;
    double sigLevel = 0.05;
    bool userSuccesses = false;
    ComparisonRequest request;
    bool settingsRead = false;
    int32_t phase = kMainPass;
    CochranSuccesses successes;
    // Counts in 64 bits: frequency weights can be large.
    int64_t totalN = 0;
    std::vector<int64_t> successCounts;
    int64_t totalSuccesses = 0;
    // Sum over the cases of w R (k - R), which is k T - sum w R^2 without the cancellation.
    double caseSpread = 0.0;
    double statistic = 0.0;
    double pValue = 1.0;
    std::vector<PairComparison> pairs;
    StepwiseSearch search;
    // The field position of each ordered sample, and per candidate its sum of w R (s - R).
    std::vector<std::size_t> orderedPositions;
    std::vector<double> candidateSpreads;
    std::vector<char> caseSuccess;
};
