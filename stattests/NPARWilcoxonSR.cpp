#include "stattests/NPARWilcoxonSR.h"

#include <algorithm>
#include <cmath>

#include "data/FieldMissing.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"
#include "stattests/SortedSignedRanks.h"
#include "stattests/TieRule.h"

namespace {

constexpr int32_t kNoTestValue = 220801;

}  // namespace

NPARWilcoxonSR::NPARWilcoxonSR(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_)) {}

NPARWilcoxonSR::~NPARWilcoxonSR() = default;

void NPARWilcoxonSR::ReadSettings()
{
    if (!settings->GetSettingValByName("variableIndex", variableIndex))
        return AddError(test_codes::kBadSetting);
    settings->GetSettingValByName("userSpecifyTestValue", userSpecifiesTestValue);
    if (univariateResults == nullptr)
        return AddError(kNoTestValue);
    observedMedian = univariateResults->GetMedian(variableIndex);
    if (!userSpecifiesTestValue)
        testValue = observedMedian;
    else if (!settings->GetSettingValByName("testValue", testValue))
        return AddError(kNoTestValue);
    testValueKnown = true;
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("sigLevel", sigLevel);
}

MCStatus NPARWilcoxonSR::Initialize()
{
    if (Failed())
        return status;
    passesRemaining = 1;
    ReadSettings();
    if (Failed())
        return status;
    ranker.Reset();
    differences.clear();
    totalN = 0.0;
    nonZeroN = 0.0;
    zeroDifferenceCount = 0;
    records = 0;
    wholeWeights = true;
    result = SignedRankResult();
    field = static_cast<std::size_t>(variableIndex);
    weightField = static_cast<std::size_t>(std::max(weightIndex, 0));
    sortedView = univariateResults->GetSortedView(variableIndex);
    collectDifferences = collectNextPass || sortedView == nullptr;
    return status;
}

bool NPARWilcoxonSR::TakeRerunRequest()
{
    const bool again = rerun;
    rerun = false;
    collectNextPass = collectNextPass || again;
    return again;
}

// The usual case, no weights and a sorted view to rank from, only counts the record and its
// zero difference, here; the rest is done apart, so that this path saves no registers.
MCStatus NPARWilcoxonSR::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const double* row = record->Data();
    ++records;
    if (weightIndex >= 0 || collectDifferences) {
        AddRecord(row);
        return status;
    }
    // A value tied with the test value is a zero difference, by the same rule that groups ties.
    zeroDifferenceCount += tie_rule::Ties(testValue, row[field]) ? 1 : 0;
    return status;
}

// The counting path a run at a time; it cannot fail, so it takes the run whole.
MCStatus NPARWilcoxonSR::ProcessRun(const RecordRun& run)
{
    if (Failed() || weightIndex >= 0 || collectDifferences)
        return EachRow(run, [this](const Record* record) { return NPARWilcoxonSR::ProcessRecord(record); });
    records += static_cast<int64_t>(run.count);
    int64_t zeros = 0;
    const double* x = run.rows + field;
    for (std::size_t i = 0; i < run.count; ++i, x += run.width)
        zeros += tie_rule::Ties(testValue, *x) ? 1 : 0;
    zeroDifferenceCount += zeros;
    return status;
}

void NPARWilcoxonSR::AddRecord(const double* row)
{
    const double x = row[field];
    const double w = weightIndex >= 0 ? row[weightField] : 1.0;
    if (tie_rule::Ties(testValue, x)) {
        zeroDifferenceCount += weightIndex >= 0 ? TruncatedWeight(w) : 1;
    } else {
        if (collectDifferences)
            differences.emplace_back(x - testValue, w);
        nonZeroN += w;
    }
    totalN += w;
    wholeWeights = wholeWeights && w >= 0.0 && w == std::trunc(w);
}

// Without a weight field every record weighs 1: the sums of the weights are counts of records,
// exact as doubles, which only the records this pass did not collect leave to be made here.
void NPARWilcoxonSR::CountUnweighted()
{
    if (weightIndex >= 0 || collectDifferences)
        return;
    totalN = static_cast<double>(records);
    nonZeroN = static_cast<double>(records - zeroDifferenceCount);
}

// The walk's sums are exact (whole weights, at most 2^26 cases), so they equal those of sorting
// the differences whatever the order of equal distances; it must also have seen exactly the
// records this pass counted.
bool NPARWilcoxonSR::RankFromSortedView()
{
    constexpr double kExactCases = 67108864.0;  // 2^26
    if (!wholeWeights || !(nonZeroN <= kExactCases) || sortedView == nullptr)
        return false;
    if (field >= sortedView->GetWidth() || (weightIndex >= 0 && static_cast<std::size_t>(weightIndex) >= sortedView->GetWidth()))
        return false;
    const SortedSignedRanks ranks = RankDistancesOfSorted(*sortedView, field, weightIndex, testValue);
    if (!ranks.usable || ranks.ranked + ranks.tied != records || ranks.rankedWeight != nonZeroN)
        return false;
    result = SignedRankOfSums(ranks.positiveRankSum, ranks.tieCorrectionSum, nonZeroN);
    return true;
}

MCStatus NPARWilcoxonSR::EndPass()
{
    passesRemaining = 0;
    if (Failed())
        return status;
    CountUnweighted();
    if (totalN == 0.0) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    if (!collectDifferences) {
        if (!RankFromSortedView()) {
            rerun = true;
            passesRemaining = 1;
        }
        return status;
    }
    result = SignedRankTest(differences, nonZeroN, ranker);
    // The differences are not needed once ranked; a large sample should not hold them to the end.
    std::vector<std::pair<double, double>>().swap(differences);
    return status;
}

void NPARWilcoxonSR::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
}

// The field's binned distribution from the descriptive pass, led by one entry for the records
// equal to the hypothesised median: their count, at difference 0.
void NPARWilcoxonSR::AddDistributionTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "ContinuousDistribution");
    result_tables::AddAttribute(*table, "HypotheticalMedian", FormatOrMissing(testValue));
    result_tables::AddAttribute(*table, "ObservedMedian", FormatOrMissing(observedMedian));
    IntervalList intervals;
    if (zeroDifferenceCount > 0)
        intervals.emplace_back(zeroDifferenceCount, 0.0);
    if (univariateResults != nullptr) {
        const IntervalList& binned = univariateResults->GetIntervals(variableIndex);
        intervals.insert(intervals.end(), binned.begin(), binned.end());
    }
    result_tables::AddIntervalTable(*table, intervals);
}

void NPARWilcoxonSR::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", result.positiveRankSum);
    result_tables::AddDoubleAttribute(*table, "StandardError", result.standardError);
    result_tables::AddAttribute(*table, "StandardTestStatistic", FormatOrMissing(result.z));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(result.pTwoTailed));
}

std::unique_ptr<XMLElement> NPARWilcoxonSR::CreateResult()
{
    auto algorithm = CreateTestElement("OWilcoxonSignedRanks", result_kind::kOneSample, sigLevel,
                                       PValueForDecision(result.pTwoTailed));
    AddCondition(*algorithm, "O_WilcoxonSignedRanks_2",
                 {result_tables::FormatInteger(variableIndex),
                  testValueKnown ? FormatOrMissing(testValue) : std::string("__MISSING__")});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddDistributionTable(*algorithm);
    AddStatisticsTable(*algorithm);
    return algorithm;
}
