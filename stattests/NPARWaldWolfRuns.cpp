/*
 * Runs the Wald-Wolfowitz test on top of TwoSampleTest, driven by passNumber: Initialize, EndPass
 * and TakeRerunRequest use it to run pass 0, then pass 1, and then nothing more. In pass 0 the
 * records arrive sorted by the test field. ProcessRecord gathers consecutive tied values into
 * blocks and counts each block's weight per group. CloseBlock passes every finished block to
 * RunBounds, which gives the fewest and the most possible runs, and EndPass tests both counts with
 * TestRunCount. On later passes ProcessRecord leaves the run state untouched, so the second pass
 * only serves the base class's interval handling, whose group tables CreateResult writes.
 */
#include "stattests/NPARWaldWolfRuns.h"

#include <cmath>
#include <string>
#include <vector>

#include "algcore/MCDistFun.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"
#include "stattests/RunsStatistics.h"
#include "stattests/TieRule.h"

namespace {

constexpr TwoGroupCodeErrors kGroupErrors{221406, 221409, 221410, 221410};
constexpr int32_t kGroupWithoutCases = 221410;
constexpr int32_t kNotComputable = 220007;
constexpr int32_t kTiesAcrossGroups = 221413;
constexpr int64_t kLargestExactN = 30;

}  // namespace

NPARWaldWolfRuns::NPARWaldWolfRuns(std::unique_ptr<MCSettings> settings_) : TwoSampleTest(std::move(settings_)) {}

// Given lists, or the grouping field's two observed categories, the smaller code first.
bool NPARWaldWolfRuns::ReadSettings()
{
    // The base class reads the field settings and has already recorded any failure.
    if (!ReadFieldSettings())
        return false;
    std::string formation;
    settings->GetSettingValByName("classFormation", formation);
    listsGiven = formation == "twoCategoryLists";
    std::vector<double> first;
    std::vector<double> second;
    if (listsGiven) {
        settings->GetSettingValByName("group1List", first);
        settings->GetSettingValByName("group2List", second);
    } else if (CategoryCounts counts; univariateResults != nullptr &&
                                      univariateResults->GetCategoryCounts(groupIndex, counts)) {
        // Without lists, the first category with at least one case goes to the first list and
        // every later one to the second. For example, counts {1:4, 2:0, 3:6} give first {1} and
        // second {3}.
        for (const auto& [code, count] : counts) {
            if (count < 1) continue;
            (first.empty() ? first : second).push_back(code);
        }
    }
    groups.SetLists(first, second, listsGiven);
    // A non-zero code from Validate ends the test before any pass.
    if (const int32_t code = groups.Validate(univariateResults, groupIndex, kGroupErrors); code != 0) {
        AddError(code);
        return false;
    }
    return true;
}

MCStatus NPARWaldWolfRuns::Initialize()
{
    // After pass 1 nothing is left to prepare, and the status is returned unchanged.
    if (FailedAlready() || passNumber > 1)
        return status;
    if (passNumber == 0) {
        if (!ReadSettings())
            return status;
        // Settings are read only once, in pass 0, which also prepares the intervals and announces
        // two passes; pass 1 announces one.
        StartIntervals();
        passesRemaining = 2;
    } else {
        passesRemaining = 1;
    }
    return status;
}

void NPARWaldWolfRuns::CloseBlock()
{
    // The first call comes before any block has opened, so there is nothing to hand over.
    if (!blockOpen)
        return;
    bounds.AddBlock(blockCounts[0], blockCounts[1]);
    // A block holding both groups is a tie across them. For example, counts {2,3} add 1 to
    // mixedBlocks and 5 to mixedCases for the warning.
    if (blockCounts[0] >= 1 && blockCounts[1] >= 1) {
        ++mixedBlocks;
        mixedCases += blockCounts[0] + blockCounts[1];
    }
    blockCounts[0] = blockCounts[1] = 0;
}

MCStatus NPARWaldWolfRuns::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int32_t group = TakeGroup(*record);
    const int64_t w = WeightOf(*record);
    // Only groups 0 and 1 index the arrays; other groups, non-positive weights and every pass but
    // the first are skipped.
    if (group > 1 || passNumber != 0 || w <= 0)
        return status;
    const double x = ValueOf(*record);
    // Sorting makes equal values adjacent, so a value that ties with the block's first value
    // extends the block; any other value closes the block and starts a new one.
    if (!blockOpen || !tie_rule::Ties(blockValue, x)) {
        CloseBlock();
        blockOpen = true;
        blockValue = x;
    }
    // Counts are weighted, so a record of weight 3 counts as three cases.
    blockCounts[group] += w;
    n[group] += w;
    return status;
}

// Normal approximation in the lower tail, continuity-corrected below 50 cases; exact up to 30.
// Sizes in doubles: 2 n1 n2 overflows 32 bits.
bool NPARWaldWolfRuns::TestRunCount(RunCountTest& test) const
{
    const auto a = static_cast<double>(n[0]);
    const auto b = static_cast<double>(n[1]);
    const double total = a + b;
    // For n = {3,4}: total 7, mean 24/7 + 1 ≈ 4.43, and variance 24·17/(49·6) ≈ 1.388, so the
    // standard error is about 1.178.
    const double mean = 2.0 * a * b / total + 1.0;
    const double variance = 2.0 * a * b * (2.0 * a * b - total) / (total * total * (total - 1.0));
    // A zero or NaN variance cannot be standardised; one case in each group gives 2·1·(2−2) = 0.
    if (!(variance > 0.0))
        return false;
    test.standardError = std::sqrt(variance);
    const double d = static_cast<double>(test.runs) - mean;
    // Continuity-corrected example: 2 runs with the sizes above give d ≈ −2.43, corrected to
    // −1.93, so z ≈ −1.64; when |d| < 0.5, z is set to 0.
    if (n[0] + n[1] >= runs::kCorrectionBelowN)
        test.z = d / test.standardError;
    else
        test.z = std::fabs(d) >= 0.5 ? (d + 0.5) / test.standardError : 0.0;
    // Lower tail: few runs, meaning separated groups, give a small significance.
    test.asymptoticSig = MCDistFun::CdfStdNorm(test.z);
    // Above the exact limit, exactSig keeps its initial 1.0, so it never fails the finiteness
    // check.
    if (n[0] + n[1] <= kLargestExactN)
        test.exactSig = runs::ExactRunsAtMost(n[0], n[1], test.runs);
    // A false result here makes EndPass raise the not-computable error.
    return std::isfinite(test.z) && std::isfinite(test.exactSig);
}

MCStatus NPARWaldWolfRuns::EndPass()
{
    if (Failed())
        return status;
    // The interval bookkeeping is closed on every pass, not only the first.
    EndIntervalPass();
    if (passNumber == 0) {
        // The last block is still open at the end of the records and must reach the bounds before
        // they are read.
        CloseBlock();
        if (n[0] == 0 || n[1] == 0) {
            AddError(n[0] + n[1] == 0 ? test_codes::kNoValidCases : kGroupWithoutCases);
            return status;
        }
        // The two counts bracket every ordering of the tied cases inside mixed blocks.
        minimum.runs = bounds.Minimum();
        maximum.runs = bounds.Maximum();
        if (!TestRunCount(minimum) || !TestRunCount(maximum)) {
            AddError(kNotComputable);
            return status;
        }
        if (mixedBlocks >= 1)
            AddMessage(TestMessage(MCStatus::Warning(kTiesAcrossGroups), kMessageWarning,
                                   {std::to_string(mixedBlocks), std::to_string(mixedCases)}));
    }
    // This leaves passNumber at 1 after the first pass, which is what makes TakeRerunRequest ask
    // for one more cycle; after the second pass it is 2, and no more cycles are requested.
    passesRemaining = passNumber == 0 ? 1 : 0;
    ++passNumber;
    return status;
}

void NPARWaldWolfRuns::AddRunTable(XMLElement& parent, const char* name, const RunCountTest& test) const
{
    XMLElement* table = result_tables::AddStructuredTable(parent, name);
    result_tables::AddIntegerAttribute(*table, "TestStatistic", test.runs);
    result_tables::AddDoubleAttribute(*table, "StandardError", test.standardError);
    result_tables::AddDoubleAttribute(*table, "StandardTestStatistic", test.z);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", test.asymptoticSig);
    // The exact significance is written under the same limit under which TestRunCount computed it.
    if (n[0] + n[1] <= kLargestExactN)
        result_tables::AddDoubleAttribute(*table, "ExactSig2Tailed", test.exactSig);
}

std::unique_ptr<XMLElement> NPARWaldWolfRuns::CreateResult()
{
    // The most possible runs give the larger lower-tail significance, so the decision rests on the
    // ordering of ties least favourable to rejection.
    auto algorithm = CreateTestElement("IWaldWolfowitzRuns", result_kind::kIndependentSamples, sigLevel,
                                       PValueForDecision(maximum.asymptoticSig));
    AddCondition(*algorithm,
                 listsGiven ? "CategoryListsAreSpecified_I_WaldWolfowitzRuns_2"
                            : "DefaultAllDistinctValuesUsed_I_WaldWolfowitzRuns_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    // A failed test reports only its condition and messages.
    if (Failed())
        return algorithm;
    AddIntervalGroupTables(*algorithm, {"0", "1"}, {static_cast<double>(n[0]), static_cast<double>(n[1])});
    XMLElement* table = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", n[0] + n[1]);
    AddRunTable(*table, "MinimumPossible", minimum);
    AddRunTable(*table, "MaximumPossible", maximum);
    return algorithm;
}
