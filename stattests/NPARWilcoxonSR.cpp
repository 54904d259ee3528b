#include "stattests/NPARWilcoxonSR.h"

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

MCStatus NPARWilcoxonSR::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const double w = weightIndex >= 0 ? r[static_cast<std::size_t>(weightIndex)] : 1.0;
    const double x = r[static_cast<std::size_t>(variableIndex)];
    // A value tied with the test value is a zero difference, by the same rule that groups ties.
    if (tie_rule::Ties(testValue, x)) {
        zeroDifferenceCount += TruncatedWeight(w);
    } else {
        if (collectDifferences)
            differences.emplace_back(x - testValue, w);
        nonZeroN += w;
    }
    totalN += w;
    ++records;
    wholeWeights = wholeWeights && w >= 0.0 && w == std::trunc(w);
    return status;
}

// Whole weights make every rank sum a sum of exact products, the same in any order, as long as
// the sums stay below 2^52 (n^2 for n cases): the order of equal distances cannot matter then.
bool NPARWilcoxonSR::RankFromSortedView()
{
    constexpr double kExactCases = 67108864.0;  // 2^26
    if (!wholeWeights || !(nonZeroN <= kExactCases) || sortedView == nullptr)
        return false;
    const auto field = static_cast<std::size_t>(variableIndex);
    if (field >= sortedView->GetWidth() || (weightIndex >= 0 && static_cast<std::size_t>(weightIndex) >= sortedView->GetWidth()))
        return false;
    const SortedSignedRanks ranks = RankDistancesOfSorted(*sortedView, field, weightIndex, testValue, ranker);
    return ranks.usable && ranks.ranked + ranks.tied == records && ranks.rankedWeight == nonZeroN;
}

MCStatus NPARWilcoxonSR::EndPass()
{
    passesRemaining = 0;
    if (Failed())
        return status;
    if (totalN == 0.0) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    if (!collectDifferences) {
        if (!RankFromSortedView()) {
            rerun = true;
            passesRemaining = 1;
            return status;
        }
        result = SignedRankOfRanking(ranker, nonZeroN);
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
