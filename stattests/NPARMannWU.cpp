/*
 * Runs the Mann-Whitney U test over two groups of records in two passes. Only pass 0 reads the
 * field and group settings, resets the ranker and the weight sums, and announces two passes. Pass
 * 0 adds each record of group 0 or 1 to the ranker, weighted, and adds its weight to n1 or n2.
 * EndPass after pass 0 rejects an empty group and calls ComputeStatistics, which sets U, W, z, the
 * asymptotic significance and, for small groups, the exact significance. The base's interval
 * bookkeeping starts in Initialize and ends in every EndPass, and CreateResult writes the result
 * tables.
 */
#include "stattests/NPARMannWU.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"
#include "output/ResultTables.h"
#include "stattests/MannWhitneyExact.h"
#include "stattests/MissingText.h"

namespace {

constexpr TwoGroupCodeErrors kGroupErrors{220706, 220709, 220710, 220711};
constexpr int32_t kGroupWithoutCases = 220711;

// Exact significance only for small groups, where the distribution is cheap and the normal
// approximation poor.
bool ExactWanted(double n1, double n2)
{
    const double product = n1 * n2;
    // Example: n1 = 20, n2 = 20 gives a product of 400 and 200 + 20 = 220, so the exact test is
    // run; n1 = 15, n2 = 30 gives 450, so it is not.
    return product <= 400.0 && product / 2.0 + std::min(n1, n2) <= 220.0;
}

}  // namespace

NPARMannWU::NPARMannWU(std::unique_ptr<MCSettings> settings_) : TwoSampleTest(std::move(settings_)) {}

MCStatus NPARMannWU::Initialize()
{
    if (FailedAlready())
        return status;
    // Initialize is called again before each later pass, and setup runs only at pass 0; at pass 1
    // it only announces the one remaining pass.
    if (passNumber == 1) {
        passesRemaining = 1;
        return status;
    }
    if (passNumber > 1)
        return status;
    if (!ReadFieldSettings())
        return status;
    groups.ReadSingleOrLists(*settings);
    if (const int32_t code = groups.Validate(univariateResults, groupIndex, kGroupErrors); code != 0) {
        AddError(code);
        return status;
    }
    // Pass 0 adds into the ranker and the sums, so both are cleared before it starts.
    ranker.Reset();
    n1 = n2 = 0.0;
    StartIntervals();
    passesRemaining = 2;
    return status;
}

MCStatus NPARMannWU::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int32_t group = TakeGroup(*record);
    // A record that TakeGroup places above 1 belongs to neither group and is skipped in every
    // pass.
    if (group > 1)
        return status;
    if (passNumber == 0) {
        const auto weight = static_cast<double>(WeightOf(*record));
        (group == 0 ? n1 : n2) += weight;
        // The labels 1.0 and 2.0 are the keys that ComputeStatistics later passes to GetGroupStats
        // to get each group's rank sum.
        ranker.AddValue(ValueOf(*record), weight, group == 0 ? 1.0 : 2.0);
    }
    return status;
}

// Its own ProcessRecord on each row, inlined here rather than called through the base.
MCStatus NPARMannWU::ProcessRun(const RecordRun& run)
{
    return EachRow(run, [this](const Record* record) { return NPARMannWU::ProcessRecord(record); });
}

MCStatus NPARMannWU::EndPass()
{
    if (Failed())
        return status;
    EndIntervalPass();
    if (passNumber == 0) {
        // Each weight sum is truncated to an integer on its own before they are added, so
        // fractional weights can make totalN smaller than n1 + n2.
        totalN = static_cast<int64_t>(n1) + static_cast<int64_t>(n2);
        if (totalN == 0 || n1 == 0.0 || n2 == 0.0) {
            AddError(totalN == 0 ? test_codes::kNoValidCases : kGroupWithoutCases);
            return status;
        }
        ComputeStatistics();
    }
    // After pass 0, one more pass remains; after pass 1, none remain. passNumber always advances,
    // so the next Initialize sees the new pass.
    passesRemaining = passNumber == 0 ? 1 : 0;
    ++passNumber;
    return status;
}

// All sizes and sums in doubles: n1 n2 and M^3 overflow 32-bit integers near 65,536 and 1,290
// records.
void NPARMannWU::ComputeStatistics()
{
    ranker.CloseTieGroup();
    const double r1 = ranker.GetGroupStats(1.0).rankSum;
    const double r2 = ranker.GetGroupStats(2.0).rankSum;
    const double ties = ranker.GetTieCorrectionSum();
    meanRank1 = r1 / n1;
    meanRank2 = r2 / n2;
    w = r2;
    const double product = n1 * n2;
    // Example without ties: n1 = n2 = 2, with group 1 holding ranks 1 and 2, so r1 = 3 and u = 4 +
    // 3 - 3 = 4. W is r2 = 3 + 4 = 7.
    u = product + n1 * (n1 + 1.0) / 2.0 - r1;
    const double m = n1 + n2;
    const double v = (m * m * m - m - ties) / 12.0;
    // In that example m = 4, so v = (64 - 4) / 12 = 5, the standard error is sqrt(5 * 4 / 12) ≈
    // 1.29, and z = (4 - 2) / 1.29 ≈ 1.55.
    standardError = std::sqrt(v * product / (m * (m - 1.0)));
    // A zero v makes the standard error zero as well, so z is set to 0 instead of dividing by
    // zero. The significance then becomes 2 * 0.5, which is capped to 1.
    z = v != 0.0 ? (u - product / 2.0) / standardError : 0.0;
    asymptoticSig = std::min(1.0, 2.0 * MCDistFun::UpperStdNorm(std::fabs(z)));
    exactComputed = ExactWanted(n1, n2);
    if (exactComputed)
        exactSig = mann_whitney::ExactTwoSidedSig(static_cast<int64_t>(n1), static_cast<int64_t>(n2), u);
}

void NPARMannWU::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN);
    result_tables::AddDoubleAttribute(*table, "MannWhitneyU", u);
    result_tables::AddDoubleAttribute(*table, "WilcoxonW", w);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", u);
    result_tables::AddAttribute(*table, "StandardError", FormatOrMissing(standardError));
    result_tables::AddAttribute(*table, "StandardTestStatistic", FormatOrMissing(z));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(asymptoticSig));
    if (exactComputed)
        result_tables::AddDoubleAttribute(*table, "ExactSig2Tailed", exactSig);
}

std::unique_ptr<XMLElement> NPARMannWU::CreateResult()
{
    // The decision uses the exact significance whenever it was computed, and the asymptotic one
    // otherwise.
    auto algorithm = CreateTestElement("IMannWhitneyU", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(exactComputed ? exactSig : asymptoticSig));
    AddCondition(*algorithm,
                 groups.UserSpecified() ? "CategoryListsAreSpecified_I_MannWhitneyU_2"
                                        : "DefaultAllDistinctValuesUsed_I_MannWhitneyU_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    // Each group's table carries its codes text, its weighted size and its mean rank, in group 0
    // then group 1 order.
    AddIntervalGroupTables(*algorithm, {groups.CodesText(0), groups.CodesText(1)}, {n1, n2},
                           {{{{"MeanOfRank", meanRank1}}, {{"MeanOfRank", meanRank2}}}});
    AddStatisticsTable(*algorithm);
    return algorithm;
}
