/*
 * Runs the Jonckheere-Terpstra test for an ordered trend across the groups of a grouping field,
 * then optional pairwise and stepwise comparisons, as a chain of passes over the records. Pass 0
 * counts group weights and ranks every value for the tie sums. Pass 1 counts the overall J over
 * all groups and gathers box-plot quantiles. Pass 2 gathers outliers and chooses what follows.
 * Each later pass rebuilds counters for the pairs or stepwise candidates, and countersOfSlot
 * routes a record to every counter its group belongs to. Initialize, ProcessRecord and EndPass all
 * branch on phase and passNumber, so each pass needs them in that order.
 */
#include "stattests/NPARJonckTer.h"

#include <utility>

#include "algcore/MCDistFun.h"
#include "output/ResultTables.h"
#include "stattests/ComparisonTables.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kNoUnivariateResults = 222206;
constexpr int32_t kEmptyGroup = 222210;
constexpr int32_t kOneCategory = 222220;
constexpr ComparisonCodes kSkipped{222223, 222221};

}  // namespace

NPARJonckTer::NPARJonckTer(std::unique_ptr<MCSettings> settings_) : KSampleTest(std::move(settings_)) {}

NPARJonckTer::~NPARJonckTer() = default;

// Smallest-to-largest takes the tail that z points into; the other order takes the lower tail. So
// z = 1.5 gives about 0.067 in the first case and about 0.933 in the second.
double NPARJonckTer::DirectionalSignificance(double z, bool smallestToLargest)
{
    if (!smallestToLargest)
        return MCDistFun::CdfStdNorm(z);
    return z >= 0.0 ? MCDistFun::UpperStdNorm(z) : MCDistFun::CdfStdNorm(z);
}

void NPARJonckTer::ReadSettings()
{
    if (!ReadFieldSettings())
        return;
    // Any value other than orderSmallestToLargest selects the other direction.
    std::string order = "orderSmallestToLargest";
    settings->GetSettingValByName("orderOfHypotheses", order);
    smallestToLargest = order == "orderSmallestToLargest";
    settings->GetSettingValByName("pairWise", request.pairwise);
    settings->GetSettingValByName("stepWise", request.stepwise);
    // Without univariate results the group-count check below is skipped.
    if (univariateResults == nullptr)
        return AddError(kNoUnivariateResults);
    if (groups.Size() < 2)
        AddError(kOneCategory);
}

MCStatus NPARJonckTer::Initialize()
{
    if (Failed())
        return status;
    if (phase == Phase::kMain && passNumber == 0) {
        ReadSettings();
        if (Failed())
            return status;
        // Three main passes, one pairwise pass and up to k - 2 stepwise steps: five groups with
        // both requests give 3 + 1 + 3 = 7.
        passesRemaining = 3 + (request.pairwise ? 1 : 0) +
                          (request.stepwise ? static_cast<uint32_t>(std::max<int64_t>(0, groups.Size() - 2)) : 0);
        groups.ResetCounts();
        ranking.Reset();
    } else if (phase == Phase::kMain && passNumber == 1) {
        StartMain();
    } else if (phase == Phase::kPairwise) {
        StartPairs();
    } else if (phase == Phase::kStepwise) {
        StartStep();
    }
    return status;
}

// The whole test counts every group in code order; a two-group test with an empty group has
// nothing to compare.
void NPARJonckTer::StartMain()
{
    slotsWithData = groups.SlotsWithData();
    // With three or more groups, empty ones stay in the main count; only a two-group test needs
    // both groups filled.
    if (groups.Total() == 0)
        return AddError(test_codes::kNoValidCases);
    if (groups.Size() == 2 && slotsWithData.size() < 2)
        return AddError(kEmptyGroup);
    allSlots.clear();
    for (int64_t slot = 0; slot < groups.Size(); ++slot)
        allSlots.push_back(slot);
    // One counter spans every slot, at positions equal to the slot numbers, so each slot routes to
    // counter 0.
    counterSlots = {allSlots};
    countersOfSlot.assign(static_cast<std::size_t>(groups.Size()), {0});
    counters.assign(1, JonckheereCount(allSlots, allSlots.size()));
    boxPlots.Start(groups, variableIndex, weightIndex);
}

// Every pair of groups with data, each counted in its own order (lower code first).
void NPARJonckTer::StartPairs()
{
    counters.clear();
    counterSlots.clear();
    countersOfSlot.assign(static_cast<std::size_t>(groups.Size()), {});
    for (std::size_t i = 0; i < slotsWithData.size(); ++i) {
        for (std::size_t j = i + 1; j < slotsWithData.size(); ++j) {
            // Slots outside the pair keep position -1 and the pair sits at 0 and 1. Four groups
            // with data give six counters, with each slot in three of them.
            std::vector<int64_t> positions(static_cast<std::size_t>(groups.Size()), -1);
            positions[static_cast<std::size_t>(slotsWithData[i])] = 0;
            positions[static_cast<std::size_t>(slotsWithData[j])] = 1;
            countersOfSlot[static_cast<std::size_t>(slotsWithData[i])].push_back(counters.size());
            countersOfSlot[static_cast<std::size_t>(slotsWithData[j])].push_back(counters.size());
            counters.emplace_back(std::move(positions), 2);
            counterSlots.push_back({slotsWithData[i], slotsWithData[j]});
        }
    }
}

// The groups with data keep their code order; candidates are runs of it.
void NPARJonckTer::StartStep()
{
    // The search is set up on the first stepwise pass only, from the groups with data and their
    // mean ranks. Later passes only read its current candidates.
    if (!search.Started()) {
        std::vector<OrderedSample> ordered;
        for (int64_t slot : slotsWithData)
            ordered.push_back({slot, MeanRankOf(slot)});
        StepwiseRules rules;
        rules.sampleCount = static_cast<int64_t>(slotsWithData.size());
        search.Start(std::move(ordered), rules);
    }
    counters.clear();
    counterSlots.clear();
    countersOfSlot.assign(static_cast<std::size_t>(groups.Size()), {});
    for (std::size_t candidate = 0; candidate < search.Candidates().size(); ++candidate) {
        const SubsetRun& run = search.Candidates()[candidate];
        std::vector<int64_t> positions(static_cast<std::size_t>(groups.Size()), -1);
        std::vector<int64_t> slots;
        for (int32_t position = run.first; position <= run.last; ++position) {
            const int64_t slot = search.Ordered()[static_cast<std::size_t>(position)].id;
            // Positions within a candidate count from 0 at its first member.
            positions[static_cast<std::size_t>(slot)] = position - run.first;
            countersOfSlot[static_cast<std::size_t>(slot)].push_back(candidate);
            slots.push_back(slot);
        }
        counters.emplace_back(std::move(positions), slots.size());
        counterSlots.push_back(std::move(slots));
    }
}

MCStatus NPARJonckTer::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t slot = SlotOf(r);
    if (slot < 0)
        return status;
    // Pass 0 only gathers group sizes and ranks; the slot is passed as the rank-group key that
    // MeanRankOf looks up.
    if (phase == Phase::kMain && passNumber == 0) {
        groups.Add(slot, WeightOf(r));
        ranking.AddValue(ValueOf(r), RawWeightOf(r), static_cast<double>(slot));
        return status;
    }
    // Pass 1 falls through to the counters below, so quantiles and the overall J are gathered in
    // the same pass. Pass 2 returns after the outliers.
    if (phase == Phase::kMain && passNumber == 1)
        boxPlots.AddQuantileRecord(slot, r);
    if (phase == Phase::kMain && passNumber == 2) {
        boxPlots.AddOutlierRecord(slot, r);
        return status;
    }
    for (std::size_t counter : countersOfSlot[static_cast<std::size_t>(slot)])
        counters[counter].Add(ValueOf(r), WeightOf(r), slot);
    return status;
}

MCStatus NPARJonckTer::EndPass()
{
    // Decremented only while positive, so a count already set to zero stays at zero.
    if (passesRemaining > 0)
        --passesRemaining;
    if (Failed())
        return status;
    if (phase != Phase::kMain) {
        EndComparisonPass();
    } else if (passNumber == 0) {
        ranking.CloseTieGroup();
        // Each tie block of size t adds t(t-1) and t^2(t-1): a block of 3 adds 6 and 18.
        for (const auto& [value, size] : ranking.GetTieSizes()) {
            const auto t = static_cast<double>(size);
            ties.t1 += t * (t - 1.0);
            ties.t2 += t * t * (t - 1.0);
        }
    } else if (passNumber == 1) {
        boxPlots.EndQuantilePass();
        EndMainStatistic();
    } else {
        ExamineRequests();
    }
    // passNumber keeps counting through the comparison phases; only the main phase reads it.
    ++passNumber;
    return status;
}

ComparisonOutcome NPARJonckTer::Outcome(const std::vector<int64_t>& slots, double j) const
{
    std::vector<double> sizes;
    for (int64_t slot : slots)
        sizes.push_back(static_cast<double>(groups.CountOf(slot)));
    return JonckheereOutcome(j, sizes, ties);
}

// Two-sided; its sign sets the direction the comparisons report.
void NPARJonckTer::EndMainStatistic()
{
    counters[0].Finish();
    outcome = Outcome(allSlots, counters[0].J());
    // Two-sided and capped at 1: z = -2.1 gives about 0.036 and direction LE.
    outcome.significance = std::min(1.0, 2.0 * MCDistFun::UpperStdNorm(std::fabs(outcome.standardized)));
    direction = outcome.standardized >= 0.0 ? "directionGE" : "directionLE";
}

void NPARJonckTer::ExamineRequests()
{
    // When DropUnlessThreeSamples reports a drop, no further pass remains.
    if (request.DropUnlessThreeSamples(static_cast<int64_t>(slotsWithData.size()), kSkipped, *this))
        passesRemaining = 0;
    // Pairwise comparisons run before stepwise; with neither requested, the test is done.
    phase = request.pairwise ? Phase::kPairwise : request.stepwise ? Phase::kStepwise : Phase::kDone;
}

void NPARJonckTer::EndComparisonPass()
{
    for (JonckheereCount& counter : counters)
        counter.Finish();
    auto directional = [&](std::size_t index) {
        ComparisonOutcome result = Outcome(counterSlots[index], counters[index].J());
        result.significance = DirectionalSignificance(result.standardized, smallestToLargest);
        return result;
    };
    if (phase == Phase::kPairwise) {
        std::size_t next = 0;
        // The lambda hands out counters in the order StartPairs built them, so it relies on
        // ComparePairs visiting the pairs in that same i < j order.
        pairs = ComparePairs(slotsWithData, [&](int64_t, int64_t) { return directional(next++); },
                             static_cast<int64_t>(slotsWithData.size()));
        phase = request.stepwise ? Phase::kStepwise : Phase::kDone;
        return;
    }
    // Step returns true once the search ends. Otherwise the phase stays stepwise and the next pass
    // rebuilds counters from the search's candidates.
    if (search.Step([&](const SubsetRun&, std::size_t candidate) { return directional(candidate); }, sigLevel)) {
        AddMessages(search.IsolatedWarnings());
        phase = Phase::kDone;
        passesRemaining = 0;
    }
}

// Another pass is asked for until the phase reaches done or an error is recorded.
bool NPARJonckTer::TakeRerunRequest() { return !Failed() && phase != Phase::kDone; }

void NPARJonckTer::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
    indices.push_back(groupIndex);
}

double NPARJonckTer::MeanRankOf(int64_t slot) const
{
    const auto& stats = ranking.GetAllGroupStats();
    const auto found = stats.find(static_cast<double>(slot));
    const int64_t count = groups.CountOf(slot);
    // Missing when the slot has no ranked values or no counted weight; otherwise rank sum over
    // group weight, e.g. 42 over 6 gives 7.
    return found == stats.end() || count == 0 ? MCMV::Missing() : found->second.rankSum / static_cast<double>(count);
}

std::vector<double> NPARJonckTer::MeanRanks(const std::vector<int64_t>& slots) const
{
    std::vector<double> values;
    for (int64_t slot : slots)
        values.push_back(MeanRankOf(slot));
    return values;
}

std::unique_ptr<XMLElement> NPARJonckTer::CreateResult()
{
    auto algorithm = CreateTestElement("IJonckheereTerpstra", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(outcome.significance));
    AddCondition(*algorithm,
                 groups.RangeGiven() ? "CategoryListsAreSpecified_I_JonckheereTerpstra_2 "
                                     : "DefaultAllDistinctValuesUsed_I_JonckheereTerpstra_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    // Statistics, box plots and comparison tables are written only without an error; the condition
    // and messages always.
    if (Failed())
        return algorithm;
    XMLElement* table = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", groups.Total());
    result_tables::AddAttribute(*table, "TestStatistic", FormatOrMissing(outcome.statistic));
    result_tables::AddAttribute(*table, "StandardError", FormatOrMissing(outcome.standardError));
    result_tables::AddAttribute(*table, "StandardTestStatistic", FormatOrMissing(outcome.standardized));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(outcome.significance));
    boxPlots.AddInfoTable(*algorithm, groupIndex, groups, {}, nullptr);
    AddGroupComparisonTables(*algorithm, groupIndex, groups, slotsWithData, MeanRanks(slotsWithData), pairs, search);
    return algorithm;
}
