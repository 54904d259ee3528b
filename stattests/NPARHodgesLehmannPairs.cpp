/*
 * Estimates the Hodges-Lehmann median difference of two related fields in one pass. ProcessRecord
 * tallies each difference's sign by weight and keeps the (difference, weight) pairs. EndPass then
 * shifts the differences when there are zeros and takes the signed-rank expected value and
 * standard error. It sorts the differences, reads the estimate and both limits off the weighted
 * Walsh averages by rank, and undoes the shift. CreateResult writes those numbers only when no
 * error was recorded.
 */
#include "stattests/NPARHodgesLehmannPairs.h"

#include <cmath>

#include "algcore/MCDistFun.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"
#include "stattests/RadixSort.h"
#include "stattests/SignedRankStatistic.h"
#include "stattests/WalshAverages.h"

namespace {

constexpr int32_t kNotTwoFields = 222409;

}  // namespace

NPARHodgesLehmannPairs::NPARHodgesLehmannPairs(std::unique_ptr<MCSettings> settings_) : NPARTest(std::move(settings_))
{
}

MCStatus NPARHodgesLehmannPairs::Initialize()
{
    if (Failed())
        return status;
    // One pass is enough: everything is computed from the differences kept during it.
    passesRemaining = 1;
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    if (!pair.Read(*settings))
        AddError(kNotTwoFields);
    return status;
}

MCStatus NPARHodgesLehmannPairs::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const double d = pair.Difference(*record);
    const int64_t w = pair.Weight(*record);
    if (d > 0.0)
        positiveCount += w;
    else if (d < 0.0)
        negativeCount += w;
    else
        zeroCount += w;
    // The minimum is taken over every record, whatever its weight, and it sets the shift.
    if (d < minimumDifference)
        minimumDifference = d;
    if (w > 0)
        differences.emplace_back(d, static_cast<double>(w));
    return status;
}

void NPARHodgesLehmannPairs::ShiftDifferences()
{
    if (zeroCount == 0)
        return;
    // With zero differences present every difference is moved to at least 1, so that the ranks
    // below count the zeros too; the averages are shifted back at the end.
    shift = 1.0 - minimumDifference;
    for (auto& entry : differences)
        entry.first += shift;
}

void NPARHodgesLehmannPairs::ComputeRankSpread()
{
    const auto n = static_cast<double>(positiveCount + negativeCount + zeroCount);
    // Mean of the signed-rank statistic over all n weighted cases, zeros included; n = 10 gives
    // 27.5.
    expectedRank = n * (n + 1.0) / 4.0;
    rankStandardError = SignedRankTest(differences, n, ranker).standardError;
}

void NPARHodgesLehmannPairs::ComputeEstimates()
{
    RadixSorter().SortByValue(differences);
    const WalshAverages walsh(differences);
    const double total = walsh.TotalWeight();
    // A total weight of 7 gives half 3 and the estimate at rank 4; a total of 6 gives the average
    // of ranks 3 and 4.
    const double half = std::floor(total / 2.0);
    estimate = half * 2.0 == total ? WalshAverages::Average(walsh.AtRank(half), walsh.AtRank(half + 1.0))
                                   : walsh.AtRank(half + 1.0);
    const double a = (1.0 - confidenceLevel) / 2.0;
    const double z = -MCDistFun::IdfStdNorm(a);  // upper a-quantile
    // With expected rank 27.5, standard error 9.81 and z 1.96 (confidence 0.95), the lower limit
    // is at rank floor(8.27) + 1 = 9 and the upper limit at ceil(46.73) = 47.
    lower = walsh.AtRank(std::floor(expectedRank - z * rankStandardError) + 1.0);
    upper = walsh.AtRank(std::ceil(expectedRank + z * rankStandardError));
}

MCStatus NPARHodgesLehmannPairs::EndPass()
{
    // Set before the failure check, so a failed test asks for no further pass.
    passesRemaining = 0;
    if (Failed())
        return status;
    if (positiveCount + negativeCount + zeroCount == 0) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    ShiftDifferences();
    ComputeRankSpread();
    ComputeEstimates();
    // Each Walsh average of shifted values is off by the same shift, so subtracting it puts all
    // three results back on the original scale.
    estimate -= shift;
    lower -= shift;
    upper -= shift;
    // Swapping with an empty vector releases the memory of the stored differences.
    std::vector<std::pair<double, double>>().swap(differences);
    return status;
}

void NPARHodgesLehmannPairs::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(pair.firstIndex);
    indices.push_back(pair.secondIndex);
}

std::unique_ptr<XMLElement> NPARHodgesLehmannPairs::CreateResult()
{
    auto algorithm = result_tables::CreateAlgorithm("RHodgesLehmannEstimatePairs", result_kind::kConfidenceInterval,
                                                    result_kind::kRelatedSamples);
    AddCondition(*algorithm, "R_HodgesLehman_2",
                 {FieldIndexText(pair.firstIndex), FieldIndexText(pair.secondIndex)});
    AddMessageTable(*algorithm);
    // The condition and messages are written even on failure; the statistics only without one.
    if (Failed())
        return algorithm;
    XMLElement* table = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "Estimate", estimate);
    XMLElement* interval = result_tables::AddStructuredTable(*table, "Asymptotic");
    result_tables::AddDoubleAttribute(*interval, "Lower", lower);
    result_tables::AddDoubleAttribute(*interval, "Upper", upper);
    return algorithm;
}
