#include "stattests/NPARKruskalWOneWay.h"

#include <string>

#include "data/FieldMissing.h"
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
        passesRemaining = 3 + (request.stepwise ? static_cast<uint32_t>(groups.Size() - 2) : 0);
        groups.ResetCounts();
        ranking.Reset();
    } else if (passNumber == 1) {
        boxPlots.Start(groups, variableIndex, weightIndex);
    } else if (Searching()) {
        if (!search.Started())
            StartSearch();
        candidateRankings.assign(search.Candidates().size(), NPARRank(false));
    }
    return status;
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
    const auto label = static_cast<double>(slot);
    if (passNumber == 0) {
        groups.Add(slot, TruncatedWeight(w));
        ranking.AddValue(x, w, label);
        return status;
    }
    if (passNumber == 1)
        boxPlots.AddQuantileRecord(slot, r);
    if (passNumber == 2)
        boxPlots.AddOutlierRecord(slot, r);
    if (passNumber >= 2 && Searching()) {
        const int64_t position = positionOfSlot[static_cast<std::size_t>(slot)];
        if (position < 0)
            return status;
        for (std::size_t candidate : search.CandidatesAt()[static_cast<std::size_t>(position)])
            candidateRankings[candidate].AddValue(x, w, label);
    }
    return status;
}

// Its own ProcessRecord on each row, inlined here rather than called through the base.
MCStatus NPARKruskalWOneWay::ProcessRun(const RecordRun& run)
{
    return EachRow(run, [this](const Record* record) { return NPARKruskalWOneWay::ProcessRecord(record); });
}

MCStatus NPARKruskalWOneWay::EndPass()
{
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
    ranking.CloseTieGroup();
    mainSlots = groups.SlotsWithData();
    if (mainSlots.size() < 2) {
        AddError(kTooFewGroupsWithData);
        return;
    }
    outcome = KruskalWallisH(ranking, mainSlots, groups.Counts());
    AddStatus(MCStatus::Warning(kTiesNote), kMessageNote);
    request.DropUnlessThreeSamples(static_cast<int64_t>(mainSlots.size()), kSkipped, *this);
    if (request.pairwise) {
        const auto totalN = groups.Total();
        const double tieSum = ranking.GetTieCorrectionSum();
        pairs = ComparePairs(
            mainSlots,
            [&](int64_t i, int64_t j) {
                const double d = MeanRank(ranking, i, groups.CountOf(i)) - MeanRank(ranking, j, groups.CountOf(j));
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
        samples.push_back({slot, MeanRank(ranking, slot, groups.CountOf(slot))});
        medians.push_back(boxPlots.Median(slot));
    }
    StepwiseRules rules;
    rules.sampleCount = groups.Size();
    rules.rejectOnUnadjusted = true;
    rules.skipCoveredCandidates = true;
    search.Start(OrderByLocation(std::move(samples), medians), rules);
    positionOfSlot.assign(static_cast<std::size_t>(groups.Size()), -1);
    for (std::size_t position = 0; position < search.Ordered().size(); ++position)
        positionOfSlot[static_cast<std::size_t>(search.Ordered()[position].id)] = static_cast<int64_t>(position);
}

ComparisonOutcome NPARKruskalWOneWay::SubsetTest(const SubsetRun& run, std::size_t candidate)
{
    std::vector<int64_t> slots;
    for (int32_t position = run.first; position <= run.last; ++position)
        slots.push_back(search.Ordered()[static_cast<std::size_t>(position)].id);
    return KruskalWallisH(candidateRankings[candidate], slots, groups.Counts());
}

void NPARKruskalWOneWay::EndStepPass()
{
    for (NPARRank& candidateRanking : candidateRankings)
        candidateRanking.CloseTieGroup();
    const bool ended =
        search.Step([&](const SubsetRun& run, std::size_t candidate) { return SubsetTest(run, candidate); }, sigLevel);
    if (!ended)
        return;
    AddMessages(search.IsolatedWarnings());
    passesRemaining = 0;
}

bool NPARKruskalWOneWay::TakeRerunRequest() { return !Failed() && (passNumber < 3 || Searching()); }

void NPARKruskalWOneWay::AppendVariableIndices(std::vector<int64_t>& indices)
{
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
        result_tables::AddDoubleAttribute(group, "MeanOfRank", MeanRank(ranking, slot, groups.CountOf(slot)));
    });
}

void NPARKruskalWOneWay::AddComparisonTables(XMLElement& algorithm) const
{
    std::vector<double> locations;
    for (int64_t slot : mainSlots)
        locations.push_back(MeanRank(ranking, slot, groups.CountOf(slot)));
    AddGroupComparisonTables(algorithm, groupIndex, groups, mainSlots, locations, pairs, search);
}

std::unique_ptr<XMLElement> NPARKruskalWOneWay::CreateResult()
{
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
