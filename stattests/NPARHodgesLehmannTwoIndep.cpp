#include "stattests/NPARHodgesLehmannTwoIndep.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/ShiftDifferences.h"
#include "stattests/TieRule.h"

namespace {

constexpr TwoGroupCodeErrors kGroupErrors{222506, 222509, 222509, 222509};

}  // namespace

NPARHodgesLehmannTwoIndep::NPARHodgesLehmannTwoIndep(std::unique_ptr<MCSettings> settings_)
    : TwoSampleTest(std::move(settings_))
{
}

// Given groups, or the grouping field's two observed categories: the smaller code first.
bool NPARHodgesLehmannTwoIndep::ChooseGroups()
{
    groups.ReadSingleOrLists(*settings);
    CategoryCounts counts;
    if (!groups.UserSpecified() && univariateResults != nullptr &&
        univariateResults->GetCategoryCounts(groupIndex, counts)) {
        std::vector<double> observed;
        for (const auto& [code, count] : counts) {
            if (count >= 1) observed.push_back(code);
        }
        if (observed.size() == 2)
            groups.SetLists({observed[0]}, {observed[1]}, false);
    }
    if (const int32_t code = groups.Validate(univariateResults, groupIndex, kGroupErrors); code != 0) {
        AddError(code);
        return false;
    }
    return true;
}

MCStatus NPARHodgesLehmannTwoIndep::Initialize()
{
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    if (FailedAlready() || !ReadFieldSettings() || !ChooseGroups())
        return status;
    passesRemaining = 1;
    return status;
}

void NPARHodgesLehmannTwoIndep::CloseTieBlock()
{
    if (blockSize > 1) {
        const auto t = static_cast<double>(blockSize);
        tieTerm += t * t * t - t;
    }
}

MCStatus NPARHodgesLehmannTwoIndep::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int32_t group = TakeGroup(*record);
    const int64_t w = WeightOf(*record);
    if (group > 1 || w <= 0)
        return status;
    const double x = ValueOf(*record);
    n[group] += w;
    auto& list = values[group];
    if (!list.empty() && list.back().first == x)
        list.back().second += static_cast<double>(w);
    else
        list.emplace_back(x, static_cast<double>(w));
    if (blockOpen && tie_rule::Ties(blockValue, x)) {
        blockSize += w;
    } else {
        CloseTieBlock();
        blockOpen = true;
        blockValue = x;
        blockSize = w;
    }
    return status;
}

// Its own ProcessRecord on each row, inlined here rather than called through the base.
MCStatus NPARHodgesLehmannTwoIndep::ProcessRun(const RecordRun& run)
{
    return EachRow(run, [this](const Record* record) { return NPARHodgesLehmannTwoIndep::ProcessRecord(record); });
}

MCStatus NPARHodgesLehmannTwoIndep::EndPass()
{
    passesRemaining = 0;
    if (Failed())
        return status;
    CloseTieBlock();
    if (n[0] + n[1] == 0)
        AddError(test_codes::kNoValidCases);
    else if (n[0] == 0 || n[1] == 0)
        AddError(kGroupErrors.notTwoCategories);
    else
        Compute();
    for (auto& list : values) std::vector<std::pair<double, double>>().swap(list);
    return status;
}

// Sizes and products in doubles: n1 n2 and N^3 overflow 32-bit integers. The estimate and both
// limits are selected from one bracket narrowed for all three first.
void NPARHodgesLehmannTwoIndep::Compute()
{
    ShiftDifferences differences(values[0], values[1]);
    const double m = differences.TotalWeight();
    const double half = std::floor(m / 2.0);
    const auto n1 = static_cast<double>(n[0]);
    const auto n2 = static_cast<double>(n[1]);
    const double total = n1 + n2;
    const double meanU = n1 * n2 / 2.0;
    standardError = std::sqrt((1.0 - tieTerm / ((total * total - 1.0) * total)) * (total + 1.0) * n1 * n2 / 12.0);
    const double z = MCDistFun::IdfStdNorm(1.0 - (1.0 - confidenceLevel) / 2.0);
    const double lowerRank = std::floor(meanU - z * standardError) + 1.0;
    const double upperRank = std::ceil(meanU + z * standardError);
    differences.Focus(std::min(lowerRank, half), std::max(upperRank, half + 1.0));
    if (std::fmod(m, 2.0) == 0.0) {
        const auto [below, above] = differences.KthAndNext(half);
        estimate = (below + above) / 2.0;
    } else {
        estimate = differences.KthSmallest(half + 1.0);
    }
    lower = differences.KthSmallest(lowerRank);
    upper = differences.KthSmallest(upperRank);
}

std::unique_ptr<XMLElement> NPARHodgesLehmannTwoIndep::CreateResult()
{
    auto algorithm = result_tables::CreateAlgorithm("IHodgesLehmannEstimateGroups", result_kind::kConfidenceInterval,
                                                    result_kind::kIndependentSamples);
    AddCondition(*algorithm, "AllDistinctValuesUsed_I_HodgesLehman_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    XMLElement* table = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "Estimate", estimate);
    XMLElement* interval = result_tables::AddStructuredTable(*table, "Asymptotic");
    result_tables::AddDoubleAttribute(*interval, "Lower", lower);
    result_tables::AddDoubleAttribute(*interval, "Upper", upper);
    return algorithm;
}
