/*
 * Runs the Kruskal-Wallis test over records sorted by the test field. Pass 0 counts each group and
 * ranks the values, with UnitRankSums for small unweighted data and NPARRank otherwise.
 * EndMainPass then computes H and, if asked, Dunn's pairwise comparisons. Passes 1 and 2 feed the
 * box plots with quantiles and then outliers. For a stepwise request, the search starts at pass 2,
 * once the medians exist. Each searching pass then ranks every candidate subset separately, and
 * EndStepPass tests them until the search ends. EndPass dispatches on passNumber, and
 * passesRemaining only estimates the number of passes still to come.
 */
#include "stattests/NPARKruskalWOneWay.h"

#include <string>

#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/ComparisonTables.h"
#include "stattests/KruskalWallisStatistic.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kTooFewGroupsWithData = 222112;
constexpr int32_t kTiesNote = 222111;
constexpr ComparisonCodes kSkipped{222118, 222116};

}  // namespace

NPARKruskalWOneWay::NPARKruskalWOneWay(std::unique_ptr<MCSettings> settings_) : KSampleTest(std::move(settings_)) {}

NPARKruskalWOneWay::~NPARKruskalWOneWay() = default;

void NPARKruskalWOneWay::ReadSettings()
{
    if (!ReadFieldSettings())
        return;
    // Without a setting, no multiple comparison is requested.
    std::string type = "none";
    settings->GetSettingValByName("typeOfMultipleComparison", type);
    request = ComparisonRequest::FromType(type);
}

MCStatus NPARKruskalWOneWay::Initialize()
{
    if (Failed())
        return status;
    if (passNumber == 0) {
        ReadSettings();
        if (Failed())
            return status;
        // Three passes, plus one step per group beyond two when stepwise. For example, 5 groups
        // give 3 + 3 = 6; EndStepPass sets the count to 0 once the search ends early.
        passesRemaining = 3 + (request.stepwise ? static_cast<uint32_t>(groups.Size() - 2) : 0);
        groups.ResetCounts();
        ranking.Reset();
        ranksUnits = RanksUnits();
        unitRanking.Reset(static_cast<std::size_t>(groups.Size()));
    } else if (passNumber == 1) {
        // The box plots start only now, after pass 0 has filled the group counts.
        boxPlots.Start(groups, variableIndex, weightIndex);
    } else if (Searching()) {
        // StartSearch needs the medians, which are only complete after the quantile pass 1 has
        // ended.
        if (!search.Started())
            StartSearch();
        // Each step pass ranks every candidate from scratch.
        candidateRankings.assign(search.Candidates().size(), NPARRank(false));
    }
    return status;
}

bool NPARKruskalWOneWay::RanksUnits() const
{
    // A weight field, or no univariate counts, means the general NPARRank path.
    if (weightIndex >= 0 || univariateResults == nullptr)
        return false;
    const int64_t values = univariateResults->GetTotalN(variableIndex);
    // A negative total is treated as unknown.
    return values >= 0 && static_cast<double>(values) <= UnitRankSums::kExactCases;
}

MCStatus NPARKruskalWOneWay::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t slot = SlotOf(r);
    if (slot < 0)
        return status;
    const double x = ValueOf(r);
    const double w = RawWeightOf(r);
    // NPARRank labels each value with its group slot as a double.
    const auto label = static_cast<double>(slot);
    if (passNumber == 0) {
        groups.Add(slot, TruncatedWeight(w));
        if (ranksUnits) {
            const auto unitSlot = static_cast<int32_t>(slot);
            unitRanking.Add(&x, &unitSlot, 1);
        } else {
            ranking.AddValue(x, w, label);
        }
        return status;
    }
    if (passNumber == 1)
        boxPlots.AddQuantileRecord(slot, r);
    if (passNumber == 2)
        boxPlots.AddOutlierRecord(slot, r);
    // Pass 2 can feed both the outlier collection and the first search step.
    if (passNumber >= 2 && Searching()) {
        const int64_t position = positionOfSlot[static_cast<std::size_t>(slot)];
        // Slots without data have no position in the ordered search (-1).
        if (position < 0)
            return status;
        // The row joins the ranking of every candidate whose run covers its group's position.
        for (std::size_t candidate : search.CandidatesAt()[static_cast<std::size_t>(position)])
            candidateRankings[candidate].AddValue(x, w, label);
    }
    return status;
}

// Its own ProcessRecord on each row, inlined here rather than called through the base; the box
// plots' passes with a loop of their own.
MCStatus NPARKruskalWOneWay::ProcessRun(const RecordRun& run)
{
    // The unit path reads rows directly, so each weight is 1.
    if (!Failed() && passNumber == 0 && ranksUnits)
        return RankUnitRun(run);
    // The qualified call avoids virtual dispatch. Pass 1, and pass 2 when not searching, use the
    // loops below instead.
    if (Failed() || passNumber == 0 || (passNumber >= 2 && Searching()))
        return EachRow(run, [this](const Record* record) { return NPARKruskalWOneWay::ProcessRecord(record); });
    const auto slotOf = [this](const double* row) { return groups.SlotOf(row[groupIndex]); };
    if (passNumber == 1) {
        for (std::size_t i = 0; i < run.count; ++i) {
            const double* row = run.Row(i);
            const int64_t slot = slotOf(row);
            if (slot >= 0)
                boxPlots.AddQuantileValue(slot, row[variableIndex], weightIndex >= 0 ? TruncatedWeight(row[weightIndex]) : 1);
        }
    } else if (passNumber == 2) {
        for (std::size_t i = 0; i < run.count; ++i) {
            const double* row = run.Row(i);
            const int64_t slot = slotOf(row);
            if (slot >= 0)
                boxPlots.AddOutlierValue(slot, row[variableIndex]);
        }
    }
    return status;
}

// The rows of the test's groups, their values and slots gathered a block at a time.
MCStatus NPARKruskalWOneWay::RankUnitRun(const RecordRun& run)
{
    constexpr std::size_t kBlock = 1024;
    double values[kBlock];
    int32_t slots[kBlock];
    for (std::size_t begin = 0; begin < run.count; begin += kBlock) {
        const std::size_t end = std::min(begin + kBlock, run.count);
        std::size_t kept = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const double* row = run.Row(i);
            const int64_t slot = groups.SlotOf(row[groupIndex]);
            // Each row is written at index kept before its slot is checked. A row outside the
            // groups is overwritten by the next one, so only the first kept entries reach
            // unitRanking.
            values[kept] = row[variableIndex];
            slots[kept] = static_cast<int32_t>(slot);
            if (slot >= 0) {
                groups.Add(slot, 1);
                ++kept;
            }
        }
        unitRanking.Add(values, slots, kept);
    }
    return status;
}

MCStatus NPARKruskalWOneWay::EndPass()
{
    // The count drops even after a failure. passNumber does not advance then, and TakeRerunRequest
    // stops the passes.
    if (passesRemaining > 0)
        --passesRemaining;
    if (Failed())
        return status;
    if (passNumber == 0)
        EndMainPass();
    else if (passNumber == 1)
        boxPlots.EndQuantilePass();
    else if (Searching())
        EndStepPass();
    ++passNumber;
    return status;
}

void NPARKruskalWOneWay::EndMainPass()
{
    if (ranksUnits) {
        unitRanking.Finish();
        // One sum per group slot, including slots without data.
        mainRanks.sums.assign(static_cast<std::size_t>(groups.Size()), 0.0);
        for (std::size_t slot = 0; slot < mainRanks.sums.size(); ++slot)
            mainRanks.sums[slot] = unitRanking.RankSum(slot);
        mainRanks.tieSum = unitRanking.TieCorrectionSum();
    } else {
        // Closes the last run of equal values so that its ties are counted.
        ranking.CloseTieGroup();
        mainRanks = RankSumsOf(ranking, static_cast<std::size_t>(groups.Size()));
    }
    mainSlots = groups.SlotsWithData();
    // H needs at least two groups with data.
    if (mainSlots.size() < 2) {
        AddError(kTooFewGroupsWithData);
        return;
    }
    outcome = KruskalWallisH(mainRanks, mainSlots, groups.Counts());
    // A ties note is added whenever H is computed.
    AddStatus(MCStatus::Warning(kTiesNote), kMessageNote);
    // Comparisons are dropped here, with the skip codes, depending on how many groups have data.
    request.DropUnlessThreeSamples(static_cast<int64_t>(mainSlots.size()), kSkipped, *this);
    if (request.pairwise) {
        const auto totalN = groups.Total();
        const double tieSum = mainRanks.tieSum;
        pairs = ComparePairs(
            mainSlots,
            [&](int64_t i, int64_t j) {
                // Dunn's test compares mean ranks, using the overall N and tie sum for every pair.
                const double d = MeanRank(mainRanks, i, groups.CountOf(i)) - MeanRank(mainRanks, j, groups.CountOf(j));
                return DunnPair(d, groups.CountOf(i), groups.CountOf(j), totalN, tieSum);
            },
            static_cast<int64_t>(mainSlots.size()));
    }
}

// Groups in ascending order of mean rank, equal ones by median; categories without data take no
// part.
void NPARKruskalWOneWay::StartSearch()
{
    std::vector<OrderedSample> samples;
    std::vector<double> medians;
    for (int64_t slot : mainSlots) {
        samples.push_back({slot, MeanRank(mainRanks, slot, groups.CountOf(slot))});
        medians.push_back(boxPlots.Median(slot));
    }
    StepwiseRules rules;
    rules.sampleCount = groups.Size();
    rules.rejectOnUnadjusted = true;
    rules.skipCoveredCandidates = true;
    search.Start(OrderByLocation(std::move(samples), medians), rules);
    // Maps each slot to its place in the ordered list, with -1 for groups left out. ProcessRecord
    // uses this map.
    positionOfSlot.assign(static_cast<std::size_t>(groups.Size()), -1);
    for (std::size_t position = 0; position < search.Ordered().size(); ++position)
        positionOfSlot[static_cast<std::size_t>(search.Ordered()[position].id)] = static_cast<int64_t>(position);
}

ComparisonOutcome NPARKruskalWOneWay::SubsetTest(const SubsetRun& run, std::size_t candidate)
{
    std::vector<int64_t> slots;
    // The positions first..last are inclusive.
    for (int32_t position = run.first; position <= run.last; ++position)
        slots.push_back(search.Ordered()[static_cast<std::size_t>(position)].id);
    // The ranks come from this candidate's own ranking, which saw only the rows of its groups, so
    // H is computed within the subset.
    return KruskalWallisH(RankSumsOf(candidateRankings[candidate], static_cast<std::size_t>(groups.Size())), slots,
                          groups.Counts());
}

void NPARKruskalWOneWay::EndStepPass()
{
    // Closes each candidate's last tie group before any candidate is tested.
    for (NPARRank& candidateRanking : candidateRankings)
        candidateRanking.CloseTieGroup();
    const bool ended =
        search.Step([&](const SubsetRun& run, std::size_t candidate) { return SubsetTest(run, candidate); }, sigLevel);
    if (!ended)
        return;
    AddMessages(search.IsolatedWarnings());
    // Once the search has ended, no further step passes are asked for.
    passesRemaining = 0;
}

// Called after EndPass has advanced passNumber. Passes 1 and 2 always follow pass 0; later passes
// run only while the search is going on.
bool NPARKruskalWOneWay::TakeRerunRequest() { return !Failed() && (passNumber < 3 || Searching()); }

void NPARKruskalWOneWay::AppendVariableIndices(std::vector<int64_t>& indices)
{
    // The grouping field comes first, then the test field.
    indices.push_back(groupIndex);
    indices.push_back(variableIndex);
}

void NPARKruskalWOneWay::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", groups.Total());
    result_tables::AddAttribute(*table, "TestStatistic", FormatOrMissing(outcome.statistic));
    result_tables::AddAttribute(*table, "DegreeOfFreedom", FormatOrMissing(outcome.degreesOfFreedom));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(outcome.significance));
}

void NPARKruskalWOneWay::AddGroupsTable(XMLElement& algorithm) const
{
    boxPlots.AddInfoTable(algorithm, groupIndex, groups, {}, [&](int64_t slot, XMLElement& group) {
        result_tables::AddDoubleAttribute(group, "MeanOfRank", MeanRank(mainRanks, slot, groups.CountOf(slot)));
    });
}

void NPARKruskalWOneWay::AddComparisonTables(XMLElement& algorithm) const
{
    std::vector<double> locations;
    for (int64_t slot : mainSlots)
        locations.push_back(MeanRank(mainRanks, slot, groups.CountOf(slot)));
    AddGroupComparisonTables(algorithm, groupIndex, groups, mainSlots, locations, pairs, search);
}

std::unique_ptr<XMLElement> NPARKruskalWOneWay::CreateResult()
{
    // As in the other tests, the element and messages are always built, and the tables only on
    // success.
    auto algorithm = CreateTestElement("IKruskalWallis", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(outcome.significance));
    AddCondition(*algorithm, "DefaultAllDistinctValuesUsed_I_KruskalWallis_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddStatisticsTable(*algorithm);
    AddGroupsTable(*algorithm);
    AddComparisonTables(*algorithm);
    return algorithm;
}
