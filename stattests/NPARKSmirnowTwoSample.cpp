/*
 * Runs a two-sample Kolmogorov-Smirnov test in two passes over records sorted by the test field.
 * The first pass sums each group's weight into n. The second pass accumulates cumulative weights
 * per group and compares the two empirical distribution functions each time the value changes,
 * keeping the largest positive and negative differences. Finish turns these into D, Z and the
 * asymptotic significance. The caller must call Initialize before each pass and EndPass after it,
 * and ask for the result after both passes.
 */
#include "stattests/NPARKSmirnowTwoSample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "output/ResultTables.h"
#include "stattests/KolmogorovSignificance.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kBadOptions = 222001;
constexpr int32_t kSeriesFailed = 222005;
constexpr int32_t kGroupWithoutCases = 222010;

}  // namespace

NPARKSmirnowTwoSample::NPARKSmirnowTwoSample(std::unique_ptr<MCSettings> settings_)
    : TwoSampleTest(std::move(settings_))
{
}

void NPARKSmirnowTwoSample::ReadSettings()
{
    // Read only to check that a significance level is present; a missing one is an options error.
    double level = 0.0;
    if (!ReadFieldSettings())
        return;
    if (!settings->GetSettingValByName("sigLevel", level))
        return AddError(kBadOptions);
    // Without user lists, groups are the codes 0 and 1.
    std::vector<double> first = {0.0};
    std::vector<double> second = {1.0};
    const bool hasFirst = settings->GetSettingValByName("group1List", first);
    const bool hasSecond = settings->GetSettingValByName("group2List", second);
    // Giving only one of the two lists is an options error.
    if (hasFirst != hasSecond)
        return AddError(kBadOptions);
    groups.SetLists(first, second, hasSecond);
}

MCStatus NPARKSmirnowTwoSample::Initialize()
{
    // Passes beyond the second leave the state untouched.
    if (FailedAlready() || passNumber > 1)
        return status;
    if (passNumber == 0) {
        ReadSettings();
        if (Failed())
            return status;
        StartIntervals();
        passesRemaining = 2;
    } else {
        passesRemaining = 1;
    }
    // Both passes start with no cumulative weight and no value pending.
    cumulative[0] = cumulative[1] = 0;
    valueOpen = false;
    return status;
}

MCStatus NPARKSmirnowTwoSample::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int32_t group = TakeGroup(*record);
    // Records whose group is neither of the two take no part in either pass.
    if (group > 1)
        return status;
    const int64_t weight = WeightOf(*record);
    if (passNumber == 0) {
        n[group] += weight;
        return status;
    }
    // The distribution functions are compared once per distinct value, after all its records.
    const double x = ValueOf(*record);
    // Because records are sorted, a new value means every record of the open value is already
    // counted. For example, with records 1(group 0), 2(group 0), 2(group 1) and 3(group 1),
    // differences are taken only on reaching 2 and 3, and once more in Finish.
    if (valueOpen && x != openValue)
        EvaluateDifference();
    cumulative[group] += weight;
    openValue = x;
    valueOpen = true;
    return status;
}

// The sign follows the larger group: its distribution function minus the other's.
void NPARKSmirnowTwoSample::EvaluateDifference()
{
    const double f1 = static_cast<double>(cumulative[0]) / static_cast<double>(n[0]);
    const double f2 = static_cast<double>(cumulative[1]) / static_cast<double>(n[1]);
    // A difference of exactly 0 updates both extremes. EndPass has already rejected an empty
    // group, so neither division is by zero.
    const double delta = n[0] >= n[1] ? f1 - f2 : f2 - f1;
    if (delta >= 0.0)
        largestPositive = std::max(largestPositive, delta);
    if (delta <= 0.0)
        largestNegative = std::min(largestNegative, delta);
}

MCStatus NPARKSmirnowTwoSample::EndPass()
{
    if (Failed())
        return status;
    EndIntervalPass();
    // An empty group stops the test after the counting pass, so the second pass never divides by
    // zero.
    if (passNumber == 0 && (n[0] == 0 || n[1] == 0)) {
        AddError(n[0] + n[1] == 0 ? test_codes::kNoValidCases : kGroupWithoutCases);
        return status;
    }
    if (passNumber == 1)
        Finish();
    passesRemaining = passNumber == 0 ? 1 : 0;
    ++passNumber;
    return status;
}

void NPARKSmirnowTwoSample::Finish()
{
    // The last distinct value has no successor to trigger its evaluation.
    if (valueOpen)
        EvaluateDifference();
    // An extreme that was never reached keeps its ±max start and is reported as 0.
    if (largestPositive < 0.0)
        largestPositive = 0.0;
    if (largestNegative > 0.0)
        largestNegative = 0.0;
    d = std::max(largestPositive, -largestNegative);
    // Real division in doubles: n1 n2 overflows 32 bits, and integer division truncates.
    const double a = static_cast<double>(n[0]);
    const double b = static_cast<double>(n[1]);
    // With the trace above (n1 = n2 = 2, D = 0.5): Z = sqrt(4 / 4) × 0.5 = 0.5.
    z = std::sqrt(a * b / (a + b)) * d;
    if (!KolmogorovAsymptoticSig(z, significance))
        AddError(kSeriesFailed);
}

void NPARKSmirnowTwoSample::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", n[0] + n[1]);
    XMLElement* extremes = result_tables::AddStructuredTable(*table, "MostExtremeDifferences");
    result_tables::AddDoubleAttribute(*extremes, "Absolute", d);
    result_tables::AddDoubleAttribute(*extremes, "Positive", largestPositive);
    result_tables::AddDoubleAttribute(*extremes, "Negative", largestNegative);
    result_tables::AddDoubleAttribute(*table, "TestStatistic", z);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", significance);
}

std::unique_ptr<XMLElement> NPARKSmirnowTwoSample::CreateResult()
{
    // The element and message table are built even after a failure, so errors are reported; the
    // statistics are added only on success.
    auto algorithm = CreateTestElement("IKolmogorovSmirnov", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(significance));
    AddCondition(*algorithm,
                 groups.UserSpecified() ? "CategoryListsAreSpecified_I_KolmogorovSmirnov_2"
                                        : "DefaultAllDistinctValuesUsed_I_KolmogorovSmirnov_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddStatisticsTable(*algorithm);
    AddIntervalGroupTables(*algorithm, {"0", "1"}, {static_cast<double>(n[0]), static_cast<double>(n[1])});
    return algorithm;
}
