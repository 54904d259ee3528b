/*
 * Runs the k-sample median test as a chain of passes that Initialize and EndPass steer with phase
 * and subPass. In the main phase the first pass counts each group's weight, the second feeds the
 * box-plot hinges and the pooled median tracker, and the third sorts each record into the table
 * around that median while outliers are gathered. A Subset carries its own slots, median tracker
 * and k x 2 table. The whole test uses one Subset, while the pairwise and stepwise phases keep a
 * vector of them and send each record only to the subsets holding its group. Each comparison round
 * takes two sub-passes, medians then tables, after which Test scores every table.
 */
#include "stattests/NPARKSMedian.h"

#include <algorithm>
#include <utility>

#include "data/FieldMissing.h"
#include "output/ResultTables.h"
#include "stattests/ComparisonTables.h"
#include "stattests/FisherExact.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kNoUnivariateResults = 222306;
constexpr int32_t kTooFewGroupsWithData = 222319;
constexpr int32_t kOneCategory = 222320;
constexpr int32_t kExpectedBelowOne = 222326;
constexpr int32_t kManySmallExpected = 222327;
constexpr ComparisonCodes kSkipped{222337, 222335};
constexpr double kFisherLimit = 30.0;

// Mode picks the row of kProblemCodes, and Test picks the column from the table's problem kind.
enum Mode { kMainMode = 0, kPairMode = 1, kStepwiseMode = 2 };

// Per mode: the codes for nothing above the median, nothing at or below it, and fewer than two
// groups with records.
constexpr int32_t kProblemCodes[3][3] = {{222325, 222324, 222319}, {222328, 222329, 222333}, {222331, 222332, 222334}};

}  // namespace

NPARKSMedian::NPARKSMedian(std::unique_ptr<MCSettings> settings_) : KSampleTest(std::move(settings_)) {}

NPARKSMedian::~NPARKSMedian() = default;

void NPARKSMedian::ReadSettings()
{
    if (!ReadFieldSettings())
        return;
    // With userSpecifyMedian set, a missing median setting fails the test with a bad-setting
    // error.
    settings->GetSettingValByName("userSpecifyMedian", userMedian);
    if (userMedian && !settings->GetSettingValByName("median", whole.median))
        return AddError(test_codes::kBadSetting);
    settings->GetSettingValByName("pairWise", request.pairwise);
    settings->GetSettingValByName("stepWise", request.stepwise);
    if (univariateResults == nullptr)
        return AddError(kNoUnivariateResults);
    if (groups.Size() <= 1)
        AddError(kOneCategory);
}

MCStatus NPARKSMedian::Initialize()
{
    if (Failed())
        return status;
    // Initialize runs before each pass and sets up from the phase and subPass that EndPass last
    // left. Main sub-pass 2 and comparison sub-pass 1 need no setup, because their subsets already
    // hold medians and zeroed tables.
    if (phase == Phase::kMain && subPass == 0) {
        ReadSettings();
        if (Failed())
            return status;
        // This is the expected pass count: 3 main passes, 2 for the pairs, and 2 for each of up to
        // k-2 stepwise steps. For k = 5 with both requests that is 3 + 2 + 6 = 11; with k <= 2 the
        // stepwise term is 0. FinishMainTest and the end of the search can cut it to 0.
        passesRemaining = 3 + (request.pairwise ? 2 : 0) +
                          (request.stepwise ? static_cast<uint32_t>(std::max<int64_t>(0, 2 * groups.Size() - 4)) : 0);
        groups.ResetCounts();
    } else if (phase == Phase::kMain && subPass == 1) {
        StartCounting();
    } else if (phase == Phase::kPairwise && subPass == 0) {
        StartPairs();
    } else if (phase == Phase::kStepwise && subPass == 0) {
        StartStep();
    }
    return status;
}

bool NPARKSMedian::StartCounting()
{
    if (groups.Total() == 0) {
        AddError(test_codes::kNoValidCases);
        return false;
    }
    boxPlots.Start(groups, variableIndex, weightIndex);
    mainSlots = groups.SlotsWithData();
    if (mainSlots.size() < 2) {
        AddError(kTooFewGroupsWithData);
        return false;
    }
    whole.slots = mainSlots;
    StartSubset(whole);
    return true;
}

// The subset's median tracker for its groups' total weight, and an empty table.
void NPARKSMedian::StartSubset(Subset& subset)
{
    // The tracker must know the subset's total weight ahead of time to place its median; groups
    // weighing 4 and 6 reset it to 10.
    int64_t weight = 0;
    for (int64_t slot : subset.slots)
        weight += groups.CountOf(slot);
    subset.medianTracker.Reset(weight);
    subset.table.atOrBelow.assign(subset.slots.size(), 0.0);
    subset.table.above.assign(subset.slots.size(), 0.0);
}

void NPARKSMedian::StartPairs()
{
    subsets.clear();
    // The list is indexed by every slot, so slots without data keep an empty list and their
    // records reach no pair. For main slots a, b, c the pairs are (a,b), (a,c), (b,c) at indices
    // 0, 1, 2, and b's list is {0, 2}.
    subsetsOfSlot.assign(static_cast<std::size_t>(groups.Size()), {});
    for (std::size_t i = 0; i < mainSlots.size(); ++i) {
        for (std::size_t j = i + 1; j < mainSlots.size(); ++j) {
            subsetsOfSlot[static_cast<std::size_t>(mainSlots[i])].push_back(subsets.size());
            subsetsOfSlot[static_cast<std::size_t>(mainSlots[j])].push_back(subsets.size());
            Subset pair;
            pair.slots = {mainSlots[i], mainSlots[j]};
            subsets.push_back(std::move(pair));
        }
    }
    for (Subset& subset : subsets)
        StartSubset(subset);
}

// Groups ordered by their median; each candidate is a run of that order.
void NPARKSMedian::StartStep()
{
    // The median order and positionOfSlot are built only at the first step and are reused by later
    // steps; -1 marks a slot outside the order.
    if (!search.Started()) {
        std::vector<OrderedSample> samples;
        for (int64_t slot : mainSlots)
            samples.push_back({slot, boxPlots.Median(slot)});
        StepwiseRules rules;
        rules.sampleCount = static_cast<int64_t>(mainSlots.size());
        search.Start(OrderByLocation(std::move(samples)), rules);
        positionOfSlot.assign(static_cast<std::size_t>(groups.Size()), -1);
        for (std::size_t position = 0; position < search.Ordered().size(); ++position)
            positionOfSlot[static_cast<std::size_t>(search.Ordered()[position].id)] = static_cast<int64_t>(position);
    }
    // Each step rebuilds the subsets from the current candidates. Each candidate covers positions
    // first through last of the median order, both ends included.
    subsets.assign(search.Candidates().size(), Subset());
    for (std::size_t candidate = 0; candidate < subsets.size(); ++candidate) {
        const SubsetRun& run = search.Candidates()[candidate];
        for (int32_t position = run.first; position <= run.last; ++position)
            subsets[candidate].slots.push_back(search.Ordered()[static_cast<std::size_t>(position)].id);
    }
    for (Subset& subset : subsets)
        StartSubset(subset);
}

const std::vector<std::size_t>& NPARKSMedian::SubsetsOf(int64_t slot) const
{
    if (phase == Phase::kPairwise)
        return subsetsOfSlot[static_cast<std::size_t>(slot)];
    static const std::vector<std::size_t> none;
    const int64_t position = positionOfSlot[static_cast<std::size_t>(slot)];
    // A slot with no position gets the shared empty list, so its records are skipped.
    return position < 0 ? none : search.CandidatesAt()[static_cast<std::size_t>(position)];
}

void NPARKSMedian::AddToSubset(Subset& subset, int64_t slot, double x, int64_t w, bool counting) const
{
    // With counting false the record only feeds the median tracker; with counting true it adds its
    // weight to the table column of its group. A value equal to the median counts as at-or-below,
    // so with median 5 the value 5 goes into atOrBelow.
    if (!counting) {
        subset.medianTracker.Add(x, w);
        return;
    }
    const auto at = std::find(subset.slots.begin(), subset.slots.end(), slot) - subset.slots.begin();
    auto& cells = x <= subset.median ? subset.table.atOrBelow : subset.table.above;
    cells[static_cast<std::size_t>(at)] += static_cast<double>(w);
}

MCStatus NPARKSMedian::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t slot = SlotOf(r);
    if (slot < 0)
        return status;
    const double x = ValueOf(r);
    const int64_t w = WeightOf(r);
    if (phase == Phase::kMain) {
        if (subPass == 0) {
            groups.Add(slot, w);
        } else if (subPass == 1) {
            boxPlots.AddQuantileRecord(slot, r);
            // With a user-given median the tracker is never fed, and whole.median keeps the value
            // read from the settings.
            if (!userMedian)
                AddToSubset(whole, slot, x, w, false);
        } else {
            boxPlots.AddOutlierRecord(slot, r);
            AddToSubset(whole, slot, x, w, true);
        }
        return status;
    }
    // In the comparison phases sub-pass 0 feeds each subset's median and sub-pass 1 fills its
    // table.
    for (std::size_t index : SubsetsOf(slot))
        AddToSubset(subsets[index], slot, x, w, subPass == 1);
    return status;
}

MCStatus NPARKSMedian::EndPass()
{
    // The count goes down even when the test has failed, so the remaining estimate still drops for
    // that pass.
    if (passesRemaining > 0)
        --passesRemaining;
    if (Failed())
        return status;
    if (phase == Phase::kMain)
        EndMainPass();
    else
        EndComparisonPass();
    return status;
}

void NPARKSMedian::EndMainPass()
{
    if (subPass == 0) {
        subPass = 1;
    } else if (subPass == 1) {
        boxPlots.EndQuantilePass();
        if (!userMedian) {
            whole.medianTracker.Finish();
            // A missing median, for example from a tracker that saw no weight, is replaced by 0.0
            // before the table pass.
            whole.median = MCMV::IsMissing(whole.medianTracker.Median()) ? 0.0 : whole.medianTracker.Median();
        }
        subPass = 2;
    } else {
        FinishMainTest();
    }
}

void NPARKSMedian::FinishMainTest()
{
    Test(whole, kMainMode);
    if (Failed())
        return;
    // Only a two-group table gets a second test. A total weight n of 30 or less takes Fisher's
    // exact test, and anything larger takes Yates' correction.
    if (whole.slots.size() == 2) {
        const auto& t = whole.table;
        const double n = t.atOrBelow[0] + t.above[0] + t.atOrBelow[1] + t.above[1];
        if (n <= kFisherLimit) {
            fisherDone = true;
            fisherSignificance = FisherExactTwoSided(t.atOrBelow[0], t.above[0], t.atOrBelow[1], t.above[1]);
        } else {
            yatesDone = true;
            yates = YatesChiSquare(t.atOrBelow[0], t.above[0], t.atOrBelow[1], t.above[1]);
        }
    }
    // This is a method of request and runs before the next phase is chosen, so any request flags
    // it changes decide that phase.
    if (request.DropUnlessThreeSamples(static_cast<int64_t>(mainSlots.size()), kSkipped, *this))
        passesRemaining = 0;
    phase = request.pairwise ? Phase::kPairwise : request.stepwise ? Phase::kStepwise : Phase::kDone;
    subPass = 0;
}

void NPARKSMedian::EndComparisonPass()
{
    // The first comparison sub-pass ends by fixing every subset's median; its table is then filled
    // in the next pass.
    if (subPass == 0) {
        for (Subset& subset : subsets) {
            subset.medianTracker.Finish();
            subset.median = MCMV::IsMissing(subset.medianTracker.Median()) ? 0.0 : subset.medianTracker.Median();
        }
        subPass = 1;
        return;
    }
    subPass = 0;
    if (phase == Phase::kPairwise) {
        std::size_t next = 0;
        // The callback ignores the slots it is given and takes subsets by a running index, so the
        // creation order in StartPairs is the order in which the pairs are tested.
        pairs = ComparePairs(
            mainSlots,
            [&](int64_t, int64_t) {
                Subset& pair = subsets[next++];
                Test(pair, kPairMode);
                return pair.result.outcome;
            },
            static_cast<int64_t>(mainSlots.size()));
        phase = request.stepwise ? Phase::kStepwise : Phase::kDone;
        return;
    }
    const bool ended = search.Step(
        [&](const SubsetRun&, std::size_t candidate) {
            Test(subsets[candidate], kStepwiseMode);
            return subsets[candidate].result.outcome;
        },
        sigLevel);
    // While the search goes on, phase stays kStepwise with subPass 0, so the next Initialize calls
    // StartStep for the new candidates.
    if (ended) {
        AddMessages(search.IsolatedWarnings());
        phase = Phase::kDone;
        passesRemaining = 0;
    }
}

// The table's test; a table that cannot be tested fails the whole test, or warns for a pair or
// a candidate (naming its groups).
void NPARKSMedian::Test(Subset& subset, int32_t mode)
{
    subset.result = MedianChiSquare(subset.table);
    // The expected-count warnings are added in every mode, even when the table has a problem as
    // well.
    if (subset.result.expectedBelowOne)
        AddStatus(MCStatus::Warning(kExpectedBelowOne), kMessageWarning);
    if (subset.result.manySmallExpected)
        AddStatus(MCStatus::Warning(kManySmallExpected), kMessageWarning);
    if (subset.result.problem == MedianTableProblem::kNone)
        return;
    // The problem kind minus one picks the column. For example, pair mode with the second problem
    // kind gives code 222329.
    const int32_t code = kProblemCodes[mode][static_cast<int>(subset.result.problem) - 1];
    // A problem in the whole test is an error; for a pair or candidate it is only a warning naming
    // that subset's group codes.
    if (mode == kMainMode)
        return AddError(code);
    result_tables::RowText codes;
    for (int64_t slot : subset.slots)
        codes.AddInteger(groups.CodeOf(slot));
    AddMessage(TestMessage(MCStatus::Warning(code), kMessageWarning, {}, {{"group", codes.Text()}}));
}

bool NPARKSMedian::TakeRerunRequest()
{
    if (Failed() || phase == Phase::kDone)
        return false;
    // In the main phase at least one pass is kept outstanding, so the main passes go on even if
    // the estimate has run down.
    if (phase == Phase::kMain)
        passesRemaining = std::max<uint32_t>(passesRemaining, 1);
    return true;
}

void NPARKSMedian::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
    indices.push_back(groupIndex);
}

double NPARKSMedian::DecidingSignificance() const
{
    // The deciding p-value is Fisher's when it was run, then Yates', and otherwise the chi-square
    // of the whole table.
    if (fisherDone)
        return fisherSignificance;
    return yatesDone ? yates.significance : whole.result.outcome.significance;
}

void NPARKSMedian::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    const ComparisonOutcome& outcome = whole.result.outcome;
    result_tables::AddIntegerAttribute(*table, "TotalN", groups.Total());
    result_tables::AddAttribute(*table, "Median", FormatOrMissing(whole.median));
    result_tables::AddAttribute(*table, "TestStatistic", FormatOrMissing(outcome.statistic));
    result_tables::AddAttribute(*table, "DegreeOfFreedom", FormatOrMissing(outcome.degreesOfFreedom));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(outcome.significance));
    if (fisherDone)
        result_tables::AddAttribute(*table, "FisherExactSig", FormatOrMissing(fisherSignificance));
    if (yatesDone) {
        XMLElement* corrected = result_tables::AddStructuredTable(*table, "YatesContinuityCorrection");
        result_tables::AddAttribute(*corrected, "ChiSquare", FormatOrMissing(yates.statistic));
        result_tables::AddAttribute(*corrected, "DegreeOfFreedom", FormatOrMissing(yates.degreesOfFreedom));
        result_tables::AddAttribute(*corrected, "AsymptoticSig2Tailed", FormatOrMissing(yates.significance));
    }
}

void NPARKSMedian::AddComparisonTables(XMLElement& algorithm) const
{
    std::vector<double> locations;
    // Each group's location for the comparison tables is its box-plot median, listed in mainSlots
    // order.
    for (int64_t slot : mainSlots)
        locations.push_back(boxPlots.Median(slot));
    AddGroupComparisonTables(algorithm, groupIndex, groups, mainSlots, locations, pairs, search);
}

std::unique_ptr<XMLElement> NPARKSMedian::CreateResult()
{
    auto algorithm = CreateTestElement("IMedian", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(DecidingSignificance()));
    AddCondition(*algorithm,
                 userMedian ? "CategoryListsAreSpecified_I_Median_2" : "DefaultAllDistinctValuesUsed_I_Median_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddStatisticsTable(*algorithm);
    boxPlots.AddInfoTable(*algorithm, groupIndex, groups, {{"GrandMedian", FormatOrMissing(whole.median)}},
                          [&](int64_t slot, XMLElement& group) {
                              // The group's column is found by its slot in whole.slots, which is
                              // the same column the table pass filled.
                              const auto at = std::find(whole.slots.begin(), whole.slots.end(), slot) - whole.slots.begin();
                              result_tables::AddDoubleAttribute(group, "GTMedian", whole.table.above[static_cast<std::size_t>(at)]);
                              result_tables::AddDoubleAttribute(group, "STMedian",
                                                                whole.table.atOrBelow[static_cast<std::size_t>(at)]);
                          });
    AddComparisonTables(*algorithm);
    return algorithm;
}
