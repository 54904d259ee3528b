/*
 * Runs Friedman's test as a test over several passes of the records. The main pass feeds each case
 * to one rank-sum accumulator over all fields and keeps a weighted distinct-value count per field
 * for the value tables. EndMainPass takes the mean ranks, statistic and p-value, builds the value
 * rows and frees the counters. It can then compare pairs of fields or start a stepwise search.
 * Each stepwise pass feeds every record to one accumulator per candidate subset, and
 * EndStepwisePass hands their statistics to the search. Phase and passesRemaining carry this order
 * from one Initialize/EndPass round to the next.
 */
#include "stattests/NPARFriedman.h"

#include <algorithm>
#include <cmath>

#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/ComparisonTables.h"
#include "stattests/MissingText.h"

namespace {

constexpr const char* kInfoRowNames = "IndexOrder;Value";

// Field indices as text cells for the condition row.
std::vector<std::string> Formatted(const std::vector<int32_t>& values)
{
    std::vector<std::string> cells;
    for (int32_t v : values)
        cells.push_back(result_tables::FormatInteger(v));
    return cells;
}

}  // namespace

// Default variant; the second constructor runs the same passes under another name, condition key
// and codes.
NPARFriedman::NPARFriedman(std::unique_ptr<MCSettings> settings_)
    : NPARFriedman(std::move(settings_), {"RFriedmansTwoWayByRanks", "R_FriedmansTwoWayByRanks_1", 221809,
                                          {221815, 221816}})
{
}

NPARFriedman::NPARFriedman(std::unique_ptr<MCSettings> settings_, const Variant& variant_)
    : NPARTest(std::move(settings_)), variant(variant_)
{
}

NPARFriedman::~NPARFriedman() = default;

void NPARFriedman::ReadSettings()
{
    settingsRead = true;
    settings->GetSettingValByName("sigLevel", sigLevel);
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("variableIndex", fieldIndices);
    std::string comparison = "none";
    settings->GetSettingValByName("typeOfMultipleComparison", comparison);
    request = ComparisonRequest::FromType(comparison);
    // Checked here, so Initialize stops before it allocates anything.
    if (fieldIndices.size() < 2)
        AddError(variant.tooFewFieldsCode);
}

MCStatus NPARFriedman::Initialize()
{
    if (Failed())
        return status;
    if (!settingsRead) {
        ReadSettings();
        if (Failed())
            return status;
        main.Reset(fieldIndices);
        fieldValues.clear();
        // One value counter per field, told whether a weight field is in use.
        for (std::size_t j = 0; j < fieldIndices.size(); ++j)
            fieldValues.emplace_back(weightIndex >= 0);
        ExpectFieldValues();
        // Starting pass count: k with stepwise, otherwise 1.
        passesRemaining = request.stepwise ? static_cast<uint32_t>(fieldIndices.size()) : 1;
    } else if (phase == kStepwiseSetUp) {
        StartStepwise();
    } else if (phase == kStepwisePass) {
        ResetCandidates();
    }
    return status;
}

MCStatus NPARFriedman::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    // Records with a weight that is not positive are skipped in every phase.
    const int64_t w = WeightOf(record->Data());
    if (w <= 0)
        return status;
    if (phase == kMainPass) {
        main.AddCase(*record, w);
        AddFieldValues(record->Data(), w);
    } else if (phase == kStepwisePass) {
        // Ranks within a case depend on which fields are ranked together, so each subset needs its
        // own accumulator fed again from the records.
        for (FriedmanRankSums& candidate : candidates)
            candidate.AddCase(*record, w);
    }
    return status;
}

// A case has a value in every field, so there are at most as many as the fewest a field has
// (counted by the descriptive pass; with a weight field those are weights, not records).
void NPARFriedman::ExpectFieldValues()
{
    // There is no useful hint without descriptive counts, or when weights make the counts
    // something other than records.
    if (univariateResults == nullptr || weightIndex >= 0)
        return;
    int64_t fewest = -1;
    for (int32_t field : fieldIndices) {
        const int64_t count = univariateResults->GetTotalN(field);
        // Example: counts 120, 95 and 130 expect 95 values per field.
        fewest = fewest < 0 ? count : std::min(fewest, count);
    }
    // A field with no values, or no fields at all, leaves the counters without a hint.
    if (fewest <= 0)
        return;
    for (DistinctValueCounts& values : fieldValues)
        values.Expect(static_cast<std::size_t>(fewest));
}

inline void NPARFriedman::AddFieldValues(const double* row, int64_t w)
{
    for (std::size_t j = 0; j < fieldIndices.size(); ++j)
        fieldValues[j].Add(row[fieldIndices[j]], w);
}

// The main pass row by row without a call per record; other passes as ProcessRecord takes them.
// Without a weight field every case counts once, so each field's values are taken from the run
// whole.
MCStatus NPARFriedman::ProcessRun(const RecordRun& run)
{
    if (Failed() || phase != kMainPass)
        return EachRow(run, [this](const Record* record) { return NPARFriedman::ProcessRecord(record); });
    if (weightIndex < 0) {
        for (std::size_t i = 0; i < run.count; ++i)
            main.AddRow(run.Row(i), 1);
        for (std::size_t j = 0; j < fieldIndices.size(); ++j)
            fieldValues[j].AddField(run, static_cast<std::size_t>(fieldIndices[j]));
        return status;
    }
    for (std::size_t i = 0; i < run.count; ++i) {
        const double* row = run.Row(i);
        const int64_t w = WeightOf(row);
        if (w > 0) {
            main.AddRow(row, w);
            AddFieldValues(row, w);
        }
    }
    return status;
}

bool NPARFriedman::TakeRerunRequest()
{
    // True while the stepwise search still has set-up or a pass to run.
    return !Failed() && request.stepwise && (phase == kStepwiseSetUp || phase == kStepwisePass);
}

MCStatus NPARFriedman::EndPass()
{
    if (Failed())
        return status;
    if (phase == kMainPass)
        EndMainPass();
    else if (phase == kStepwisePass)
        EndStepwisePass();
    return status;
}

namespace {

// The value table's rows, formatted as the sorted values are read: the distinct values are
// never held as a list.
result_tables::IntervalRows ValueRows(DistinctValueCounts& values, DistinctValueCounts::SortRoom& room)
{
    // Sorting uses the room shared across fields; Collected sizes the rows before Next yields each
    // count and value in order.
    values.Finish(room);
    result_tables::IntervalRows rows;
    rows.Reserve(values.Collected());
    int64_t count = 0;
    double value = 0.0;
    while (values.Next(count, value))
        rows.Add(count, value);
    return rows;
}

}  // namespace

void NPARFriedman::EndMainPass()
{
    // No case had a positive weight.
    if (main.TotalN() <= 0.0) {
        AddError(test_codes::kNoValidCases);
        return;
    }
    meanRanks = main.MeanRanks();
    statistic = main.Statistic();
    pValue = main.Significance();
    valueRows.clear();
    DistinctValueCounts::SortRoom room;
    for (DistinctValueCounts& values : fieldValues) {
        valueRows.push_back(ValueRows(values, room));
        // The field's buffers move into the room for the next field's sort, and the counter is
        // replaced so its memory goes before the next one.
        values.ReleaseInto(room);
        values = DistinctValueCounts();
    }
    fieldValues.clear();
    // Stays finished unless stepwise search is requested below.
    phase = kFinished;
    request.DropUnlessThreeSamples(static_cast<int64_t>(fieldIndices.size()), variant.cancelled, *this);
    if (request.pairwise)
        ComparePairwise();
    if (request.stepwise) {
        phase = kStepwiseSetUp;
        // The main pass used one of the k passes.
        --passesRemaining;
    } else {
        passesRemaining = 0;
    }
}

// Differences of mean ranks with the standard error sqrt(k (k + 1) / (6 N)), which has no tie
// correction (Conover, Practical Nonparametric Statistics, 3rd ed., 5.8).
void NPARFriedman::ComparePairwise()
{
    const auto k = static_cast<int64_t>(fieldIndices.size());
    // Example: k = 3 and N = 10 give SE = sqrt(12 / 60) ≈ 0.447.
    const double standardError = std::sqrt(static_cast<double>(k * (k + 1)) / (6.0 * main.TotalN()));
    // The pairs keep positions 0..k-1, which index meanRanks.
    std::vector<int64_t> positions;
    for (int64_t j = 0; j < k; ++j)
        positions.push_back(j);
    pairs = ComparePairs(
        positions,
        [&](int64_t first, int64_t second) {
            return NormalPairOutcome(meanRanks[static_cast<std::size_t>(first)] - meanRanks[static_cast<std::size_t>(second)],
                                     standardError);
        },
        k);
}

void NPARFriedman::StartStepwise()
{
    std::vector<OrderedSample> samples;
    // Ids are field indices and locations mean ranks, so search results need no mapping back.
    for (std::size_t j = 0; j < fieldIndices.size(); ++j)
        samples.push_back({fieldIndices[j], meanRanks[j]});
    StepwiseRules rules;
    rules.sampleCount = static_cast<int64_t>(fieldIndices.size());
    rules.relatedFieldsVariant = true;
    search.Start(OrderByLocation(std::move(samples)), rules);
    phase = search.Finished() ? kFinished : kStepwisePass;
    ResetCandidates();
}

void NPARFriedman::ResetCandidates()
{
    candidates.clear();
    for (const SubsetRun& run : search.Candidates()) {
        std::vector<int32_t> fields;
        // Turns the run's ordered positions into the field indices that the accumulator ranks.
        for (int32_t position = run.first; position <= run.last; ++position)
            fields.push_back(static_cast<int32_t>(search.Ordered()[static_cast<std::size_t>(position)].id));
        candidates.emplace_back(std::move(fields));
    }
}

void NPARFriedman::EndStepwisePass()
{
    // Keeps the count at 1 or more until the search finishes.
    if (passesRemaining > 1)
        --passesRemaining;
    const bool finished = search.Step(
        [this](const SubsetRun& run, std::size_t candidate) {
            ComparisonOutcome outcome;
            // The degrees of freedom are the subset's field count minus one.
            outcome.statistic = candidates[candidate].Statistic();
            outcome.degreesOfFreedom = run.Size() - 1;
            outcome.significance = candidates[candidate].Significance();
            return outcome;
        },
        sigLevel);
    if (finished) {
        phase = kFinished;
        passesRemaining = 0;
    }
}

void NPARFriedman::AppendVariableIndices(std::vector<int64_t>& indices)
{
    // Replaces the vector's contents instead of appending.
    indices.clear();
    for (int32_t field : fieldIndices)
        indices.push_back(field);
}

void NPARFriedman::AddVariableInformation(XMLElement& algorithm)
{
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        XMLElement* table = result_tables::AddStructuredTable(algorithm, "VariableInformation");
        result_tables::AddIntegerAttribute(*table, "GroupIndex", fieldIndices[j]);
        result_tables::AddDoubleAttribute(*table, "MeanOfRank", meanRanks[j]);
        // Moves each field's rows into its table, so the rows are used up by this one call from
        // CreateResult.
        std::move(valueRows[j]).AddTo(*table);
    }
}

void NPARFriedman::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "TotalN", main.TotalN());
    result_tables::AddDoubleAttribute(*table, "TestStatistic", statistic);
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(fieldIndices.size()) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}

std::unique_ptr<XMLElement> NPARFriedman::CreateResult()
{
    auto algorithm = CreateTestElement(variant.name, result_kind::kRelatedSamples, sigLevel, pValue);
    AddCondition(*algorithm, variant.conditionKey, {result_tables::JoinRow(Formatted(fieldIndices))});
    // A failed test carries only its condition and messages.
    if (Failed()) {
        AddMessageTable(*algorithm);
        return algorithm;
    }
    AddVariableInformation(*algorithm);
    if (!pairs.empty()) {
        const std::vector<int64_t> ids(fieldIndices.begin(), fieldIndices.end());
        // Ids are field indices and the values are the mean ranks.
        AddPairwiseTable(*algorithm, std::nullopt, {kInfoRowNames, "", ids, meanRanks}, pairs);
    }
    if (search.Finished()) {
        // Added while the result is built, so they close the messages.
        AddMessages(search.IsolatedWarnings());
        AddStepwiseTable(*algorithm, std::nullopt, OrderedInfo(search, kInfoRowNames, ""), search.TableSubsets());
    }
    AddStatisticsTable(*algorithm);
    // Written last, so it holds any warnings that the stepwise search added above.
    AddMessageTable(*algorithm);
    return algorithm;
}
