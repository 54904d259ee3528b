/*
 * Runs Cochran's Q as a test over several passes of the records. The first Initialize reads and
 * checks the settings. Each main-pass ProcessRecord then adds weighted success counts per field
 * and the case spread w R (k - R), and EndPass turns these into Q and its chi-square p-value. If
 * stepwise search is on, EndMainPass moves to set-up, and the next Initialize orders the fields by
 * success proportion. Each later pass sums the spread for every candidate subset, and
 * EndStepwisePass hands those sums to the search. The main pass's per-field counts serve every
 * subset, since only the case spread depends on which fields are grouped.
 */
#include "stattests/NPARCochransQ.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "algcore/MCVarList.h"
#include "data/FieldMissing.h"
#include "output/ResultTables.h"
#include "stattests/ComparisonTables.h"

namespace {

// Codes passed to AddError; kCancelled goes to the comparison request when it drops comparisons.
constexpr int32_t kNoUnivariateResults = 221206;
constexpr int32_t kNoContrast = 221210;
constexpr int32_t kTooFewFields = 221214;
constexpr ComparisonCodes kCancelled{221219, 221217};
// Column names for the field information of both the pairwise and the stepwise tables.
constexpr const char* kInfoColumnNames = "IndexOrder;Value";

// Q = (s - 1) s sum (C_j - mean)^2 / D for s fields with success counts C_j and D = sum over
// the cases of w R (s - R); 0 when D is 0 (every case all successes or all failures).
double CochranStatistic(const std::vector<double>& counts, double spreadOfCases)
{
    // Here every C_j equals the weighted count of all-success cases, so the numerator is 0 as
    // well; returning early avoids 0 / 0.
    if (spreadOfCases == 0.0)
        return 0.0;
    const double s = static_cast<double>(counts.size());
    double mean = 0.0;
    for (double c : counts)
        mean += c / s;
    double spread = 0.0;
    for (double c : counts)
        spread += (c - mean) * (c - mean);
    // Example: counts {5, 3, 1} give mean 3 and spread 4 + 0 + 4 = 8; with D = 12, Q = 2 * 3 * 8 /
    // 12 = 4.
    return (s - 1.0) * s * spread / spreadOfCases;
}

}  // namespace

NPARCochransQ::NPARCochransQ(std::unique_ptr<MCSettings> settings_, const MCVarList* variables_)
    : NPARTest(std::move(settings_)), variables(variables_)
{
}

NPARCochransQ::~NPARCochransQ() = default;

void NPARCochransQ::ReadSettings()
{
    // Set before anything else, so Initialize reads and checks the settings only on its first
    // call.
    settingsRead = true;
    settings->GetSettingValByName("sigLevel", sigLevel);
    // Without a weight index every record counts once.
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("variableIndex", fieldIndices);
    settings->GetSettingValByName("userSpecifyGroupList", userSuccesses);
    double requested = 0.0;
    // A comparison is on only when its setting exists and equals exactly 1.0; any other value
    // leaves it off.
    request.pairwise = settings->GetSettingValByName("pairWise", requested) && requested == 1.0;
    requested = 0.0;
    request.stepwise = settings->GetSettingValByName("stepWise", requested) && requested == 1.0;
}

void NPARCochransQ::CheckFields()
{
    // Checks stop at the first failure, so at most one of these codes is added.
    if (univariateResults == nullptr || variables == nullptr)
        return AddError(kNoUnivariateResults);
    if (fieldIndices.size() < 2)
        return AddError(kTooFewFields);
    int32_t code = 0;
    if (userSuccesses) {
        std::vector<double> numbers;
        std::vector<std::string> texts;
        settings->GetSettingValByName("successCategoryListNum", numbers);
        settings->GetSettingValByName("successCategoryListStr", texts);
        // Given lists with no numeric and no string entry leave nothing to count as success;
        // otherwise the listed values set the successes. Without lists, CheckDichotomous's code
        // decides.
        code = numbers.empty() && texts.empty() ? kNoContrast
                                                : successes.UseListed(*variables, fieldIndices, numbers, texts);
    } else {
        code = successes.CheckDichotomous(*variables, fieldIndices);
    }
    if (code != 0)
        AddError(code);
}

MCStatus NPARCochransQ::Initialize()
{
    if (Failed())
        return status;
    // Later calls act on the phase that the previous EndPass left.
    if (!settingsRead) {
        ReadSettings();
        CheckFields();
        if (Failed())
            return status;
        successCounts.assign(fieldIndices.size(), 0);
        // Starting pass count: k - 1 with stepwise (4 fields give 3), otherwise 1.
        passesRemaining = request.stepwise ? static_cast<uint32_t>(fieldIndices.size() - 1) : 1;
    } else if (phase == kStepwiseSetUp) {
        StartStepwise();
    } else if (phase == kStepwisePass) {
        // Each stepwise pass starts its per-candidate sums from zero.
        candidateSpreads.assign(search.Candidates().size(), 0.0);
    }
    return status;
}

MCStatus NPARCochransQ::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    // Stepwise passes only add each case's spread to the candidate subsets; the success counts
    // stay as the main pass left them.
    if (phase == kStepwisePass) {
        const int64_t w = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
        if (w > 0)
            AddCaseToCandidates(r, w);
        return status;
    }
    // Set-up and finished phases ignore records.
    if (phase != kMainPass)
        return status;
    // Runs before the weight check, so the first record fixes the success categories even when its
    // weight is not positive.
    if (!successes.Fixed())
        successes.UseFirstRecord(*variables, fieldIndices, r[static_cast<std::size_t>(fieldIndices[0])]);
    const int64_t w = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    if (w <= 0)
        return status;
    const auto k = static_cast<int64_t>(fieldIndices.size());
    totalN += w;
    int64_t caseCount = 0;
    // Example: k = 3 and a case of weight 2 with successes in two fields add 2 to totalN, 4 to
    // totalSuccesses and 2 * 2 * 1 = 4 to caseSpread; an all-success case adds 0 to caseSpread.
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        if (successes.IsSuccess(j, r[static_cast<std::size_t>(fieldIndices[j])])) {
            successCounts[j] += w;
            ++caseCount;
        }
    }
    totalSuccesses += caseCount * w;
    caseSpread += static_cast<double>(w) * static_cast<double>(caseCount * (k - caseCount));
    return status;
}

bool NPARCochransQ::TakeRerunRequest()
{
    // Returns true, after setting passesRemaining to 0, whenever stepwise is on and the test has
    // neither failed nor finished.
    if (Failed() || !request.stepwise || phase == kFinished)
        return false;
    passesRemaining = 0;
    return true;
}

MCStatus NPARCochransQ::EndPass()
{
    if (Failed())
        return status;
    if (phase == kMainPass)
        EndMainPass();
    else if (phase == kStepwisePass)
        EndStepwisePass();
    return status;
}

// Q = (k - 1) (k sum C_j^2 - T^2) / (k T - sum R^2) (Cochran 1950; Conover, Practical
// Nonparametric Statistics, 3rd ed., 4.6), the numerator written as k sum (C_j - T / k)^2 so
// that it cannot cancel. Every case all successes or all failures gives Q = 0.
void NPARCochransQ::EndMainPass()
{
    passesRemaining = 0;
    // Set first, so every early return below leaves the test finished with no passes left.
    phase = kFinished;
    if (totalSuccesses == 0)
        return AddError(test_codes::kNoValidCases);
    const bool someShort = std::any_of(successCounts.begin(), successCounts.end(),
                                       [this](int64_t c) { return c < totalN; });
    const bool someSuccess = std::any_of(successCounts.begin(), successCounts.end(), [](int64_t c) { return c > 0; });
    // Q needs at least one field with a failure and at least one with a success.
    if (!someShort || !someSuccess)
        return AddError(kNoContrast);
    const std::vector<double> counts(successCounts.begin(), successCounts.end());
    statistic = CochranStatistic(counts, caseSpread);
    pValue = MCDistFun::UpperChi(statistic, static_cast<double>(fieldIndices.size()) - 1.0);
    // Depending on k this may clear the pairwise and stepwise requests; the messages go through
    // this test with kCancelled.
    request.DropUnlessThreeSamples(static_cast<int64_t>(fieldIndices.size()), kCancelled, *this);
    if (request.pairwise)
        ComparePairwise();
    if (request.stepwise)
        phase = kStepwiseSetUp;
}

// d = (C_i - C_j) / N with SE = sqrt(2 D / (N^2 k (k - 1))), D = k T - sum R^2 (Conover 4.6).
void NPARCochransQ::ComparePairwise()
{
    const auto k = static_cast<double>(fieldIndices.size());
    const auto n = static_cast<double>(totalN);
    // Example: k = 3, N = 10, D = 12 give SE = sqrt(24 / 600) = 0.2; counts 5 and 1 differ by 0.4
    // in proportion.
    const double standardError = std::sqrt(2.0 * caseSpread / (n * n * k * (k - 1.0)));
    std::vector<int64_t> positions;
    // The comparer works on positions 0..k-1 so that the lambda can index successCounts; the loop
    // below turns them into field indices.
    for (std::size_t j = 0; j < fieldIndices.size(); ++j)
        positions.push_back(static_cast<int64_t>(j));
    pairs = ComparePairs(
        positions,
        [&](int64_t first, int64_t second) {
            const auto difference = static_cast<double>(successCounts[static_cast<std::size_t>(first)] -
                                                        successCounts[static_cast<std::size_t>(second)]);
            return NormalPairOutcome(difference / n, standardError);
        },
        static_cast<int64_t>(fieldIndices.size()));
    // The rows name the fields by their indices.
    for (PairComparison& pair : pairs) {
        pair.first = fieldIndices[static_cast<std::size_t>(pair.first)];
        pair.second = fieldIndices[static_cast<std::size_t>(pair.second)];
    }
}

void NPARCochransQ::StartStepwise()
{
    std::vector<OrderedSample> samples;
    for (std::size_t j = 0; j < fieldIndices.size(); ++j)
        samples.push_back({static_cast<int64_t>(j), static_cast<double>(successCounts[j]) / static_cast<double>(totalN)});
    StepwiseRules rules;
    rules.sampleCount = static_cast<int64_t>(fieldIndices.size());
    rules.recordContainedOnce = true;
    search.Start(OrderByLocation(std::move(samples)), rules);
    // orderedPositions[p] is the field position of ordered sample p, which lets candidate runs,
    // given as ranges of p, find their fields.
    orderedPositions.clear();
    for (const OrderedSample& sample : search.Ordered())
        orderedPositions.push_back(static_cast<std::size_t>(sample.id));
    candidateSpreads.assign(search.Candidates().size(), 0.0);
    // The search can end at once, and then no stepwise pass runs.
    phase = search.Finished() ? kFinished : kStepwisePass;
}

void NPARCochransQ::AddCaseToCandidates(const Record& record, int64_t weight)
{
    // Member buffer reused for each record, holding 0 or 1 per ordered position.
    caseSuccess.resize(orderedPositions.size());
    for (std::size_t p = 0; p < orderedPositions.size(); ++p) {
        const std::size_t j = orderedPositions[p];
        caseSuccess[p] = successes.IsSuccess(j, record[static_cast<std::size_t>(fieldIndices[j])]) ? 1 : 0;
    }
    const auto& runs = search.Candidates();
    for (std::size_t c = 0; c < runs.size(); ++c) {
        int64_t r = 0;
        for (int32_t p = runs[c].first; p <= runs[c].last; ++p)
            r += caseSuccess[static_cast<std::size_t>(p)];
        // Example: a run of 3 fields with 2 successes in a case of weight 1 adds 1 * 2 * 1 = 2.
        candidateSpreads[c] += static_cast<double>(weight) * static_cast<double>(r * (runs[c].Size() - r));
    }
}

ComparisonOutcome NPARCochransQ::SubsetTest(const SubsetRun& run, double runSpread) const
{
    std::vector<double> counts;
    for (int32_t p = run.first; p <= run.last; ++p)
        counts.push_back(static_cast<double>(successCounts[orderedPositions[static_cast<std::size_t>(p)]]));
    ComparisonOutcome outcome;
    outcome.statistic = CochranStatistic(counts, runSpread);
    outcome.degreesOfFreedom = run.Size() - 1;
    outcome.significance = MCDistFun::UpperChi(outcome.statistic, outcome.degreesOfFreedom);
    return outcome;
}

void NPARCochransQ::EndStepwisePass()
{
    // Each candidate's Q uses its own spread sum; Step compares the results with sigLevel and
    // returns true once the search ends.
    const bool finished = search.Step(
        [this](const SubsetRun& run, std::size_t candidate) { return SubsetTest(run, candidateSpreads[candidate]); },
        sigLevel);
    if (!finished)
        return;
    phase = kFinished;
    passesRemaining = 0;
    AddMessages(search.IsolatedWarnings());
}

void NPARCochransQ::AppendVariableIndices(std::vector<int64_t>& indices)
{
    // Appends to whatever the caller's vector already holds.
    for (int32_t field : fieldIndices)
        indices.push_back(field);
}

// Percentages of successes and failures per field, truncated (not rounded) to whole numbers, in
// the order of category codes 0 and 1.
void NPARCochransQ::AddTwoClassTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "TwoClassComparison");
    std::vector<std::string> names;
    for (int32_t field : fieldIndices)
        names.push_back(result_tables::FormatInteger(field));
    XMLElement* content = result_tables::AddSimpleTable(*table, "Content", result_tables::JoinRow(names), "0;1");
    for (std::size_t j = 0; j < fieldIndices.size(); ++j) {
        // Integer division truncates: 2 successes of 3 give 66 and 34, which still sum to 100.
        const int64_t percent = successCounts[j] * 100 / totalN;
        result_tables::RowText row;
        // The columns follow category codes 0 and 1, so the success percent goes first only when
        // the first category is the success.
        if (successes.FirstCategoryIsSuccess(j))
            row.AddInteger(percent).AddInteger(100 - percent);
        else
            row.AddInteger(100 - percent).AddInteger(percent);
        result_tables::AddRow(*content, row.Text());
    }
}

void NPARCochransQ::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", statistic);
    result_tables::AddIntegerAttribute(*table, "DegreeOfFreedom", static_cast<int64_t>(fieldIndices.size()) - 1);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pValue);
}

std::unique_ptr<XMLElement> NPARCochransQ::CreateResult()
{
    auto algorithm = CreateTestElement("RCochransQ", result_kind::kRelatedSamples, sigLevel, pValue);
    std::vector<std::string> names;
    for (int32_t field : fieldIndices)
        names.push_back(result_tables::FormatInteger(field));
    // The condition key depends on whether success lists were given; its argument lists the field
    // indices.
    AddCondition(*algorithm,
                 userSuccesses ? "CategoryListsAreSpecified_R_CochransQ_1" : "DefaultAllDistinctValuesUsed_R_CochransQ_1",
                 {result_tables::JoinRow(names)});
    AddMessageTable(*algorithm);
    // A failed test carries only its condition and messages.
    if (Failed())
        return algorithm;
    AddTwoClassTable(*algorithm);
    AddStatisticsTable(*algorithm);
    const std::vector<int64_t> ids(fieldIndices.begin(), fieldIndices.end());
    // Present only when ComparePairwise ran and produced rows.
    if (!pairs.empty()) {
        const std::vector<double> counts(successCounts.begin(), successCounts.end());
        AddPairwiseTable(*algorithm, std::nullopt, {"", kInfoColumnNames, ids, counts}, pairs);
    }
    if (search.Finished()) {
        // Stepwise ids are field positions, so they are mapped to field indices before the table
        // is written.
        ComparisonInfo info = OrderedInfo(search, "", kInfoColumnNames);
        for (int64_t& id : info.ids)
            id = fieldIndices[static_cast<std::size_t>(id)];
        AddStepwiseTable(*algorithm, std::nullopt, info, search.TableSubsets());
    }
    return algorithm;
}
