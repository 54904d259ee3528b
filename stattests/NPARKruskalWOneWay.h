// Kruskal-Wallis one-way analysis of variance by ranks: whether k groups (categories of a grouping
// field) share the distribution of a continuous test field. Records arrive sorted by the test
// field (keyed worker), so one pass ranks them all; two more describe each group by its box plot.
// Optional follow-ups: Dunn's pairwise comparisons (computed with the overall test) or the
// stepwise search for homogeneous subsets (one pass per step from the third pass on, each
// candidate ranked on its own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stattests/GroupBoxPlots.h"
#include "stattests/KruskalWallisStatistic.h"
#include "stattests/KSampleTest.h"
#include "stattests/NPARRank.h"
#include "stattests/PairwiseComparisons.h"
#include "stattests/StepwiseSearch.h"
#include "stattests/UnitRankSums.h"

class NPARKruskalWOneWay : public KSampleTest {
public:
    explicit NPARKruskalWOneWay(std::unique_ptr<MCSettings> settings);
    ~NPARKruskalWOneWay() override;

    void SetUnivariateResults(UnivariateResults* results) override { univariateResults = results; }
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override;
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    const ComparisonOutcome& GetOutcome() const { return outcome; }
    const std::vector<PairComparison>& GetPairs() const { return pairs; }
    const StepwiseSearch& GetSearch() const { return search; }

private:
    void ReadSettings();
    // Whether the main pass ranks with UnitRankSums: no weight field, and no more records than
    // its sums take exactly.
    bool RanksUnits() const;
    MCStatus RankUnitRun(const RecordRun& run);
    void EndMainPass();
    void StartSearch();
    void EndStepPass();
    bool Searching() const { return request.stepwise && !search.Finished(); }
    ComparisonOutcome SubsetTest(const SubsetRun& run, std::size_t candidate);
    void AddStatisticsTable(XMLElement& algorithm) const;
    void AddGroupsTable(XMLElement& algorithm) const;
    void AddComparisonTables(XMLElement& algorithm) const;

    int32_t passNumber = 0;
    UnivariateResults* univariateResults = nullptr;
    // Only rank sums and tie sizes are read: no per-value rank lists.
    NPARRank ranking{false};
    UnitRankSums unitRanking;
    bool ranksUnits = false;
    SlotRankSums mainRanks;
    std::vector<int64_t> mainSlots;
    ComparisonOutcome outcome;
    std::vector<PairComparison> pairs;
    GroupBoxPlots boxPlots;
    StepwiseSearch search;
    std::vector<int64_t> positionOfSlot;
    std::vector<NPARRank> candidateRankings;
};
