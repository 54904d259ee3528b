// One-sample runs test: is the order of the records random with respect to a dichotomy of one
// field? Records are classed below a cut point or not (continuous field), or in a list of
// categories or not (categorical field), in file order; the number of runs is compared with its
// mean under randomness by a normal approximation, continuity-corrected below 50 cases.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCMV.h"
#include "stattests/NPARTest.h"
#include "stattests/RunsStatistics.h"

class NPARRuns : public NPARTest {
public:
    explicit NPARRuns(std::unique_ptr<MCSettings> settings);

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    int64_t GetCountAbove() const { return countAbove; }
    int64_t GetCountBelow() const { return countBelow; }
    int64_t GetRunCount() const { return runCount; }
    double GetCutPoint() const { return cutPoint; }
    const runs::RunsOutcome& GetOutcome() const { return outcome; }

private:
    void ReadContinuousCutPoint();
    void ReadCategoricalGroups();
    void SplitAtModalCategory();
    void AddRecord(const Record& record, double value);
    void LearnGroupsFromData(double value);
    int32_t Classify(double value) const;
    void AddConditionTable(XMLElement& algorithm) const;
    void AddInvalidCategoriesTable(XMLElement& algorithm) const;
    void AddStatisticsTables(XMLElement& algorithm) const;

    UnivariateResults* univariateResults = nullptr;
    std::vector<double> firstGroupValues;
    std::vector<double> secondGroupValues;
    double cutPoint = MCMV::Missing();
    std::vector<std::string> invalidCategories;
    int32_t mode = 0;
    int32_t lastGroup = 0;
    int64_t runCount = 0;
    int64_t countAbove = 0;
    int64_t countBelow = 0;
    int32_t variableIndex = -1;
    int32_t weightIndex = -1;
    bool weighted = false;
    // A cut point that is set and no weights: the per-record work is two counts.
    bool cutWithoutWeights = false;
    double sigLevel = 0.05;
    runs::RunsOutcome outcome{};
    bool computed = false;
};
