#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "stattests/ComparisonTables.h"
#include "stattests/PairwiseComparisons.h"
#include "stattests/StepwiseSearch.h"

namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

std::vector<OrderedSample> Samples(int count)
{
    std::vector<OrderedSample> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back({10 + i, static_cast<double>(i)});
    return samples;
}

// A subset test scripted by run: the significance of [first, last], 0.5 (homogeneous) when not
// listed. Records every run it was asked about, step by step.
struct ScriptedTest {
    std::map<std::pair<int32_t, int32_t>, double> p;
    std::vector<Runs> asked;

    StepwiseSearch::SubsetTest Callback()
    {
        asked.emplace_back();
        return [this](const SubsetRun& run, std::size_t) {
            asked.back().emplace_back(run.first, run.last);
            ComparisonOutcome outcome;
            outcome.statistic = 1.0;
            const auto found = p.find({run.first, run.last});
            outcome.significance = found == p.end() ? 0.5 : found->second;
            return outcome;
        };
    }
};

Runs RunsOf(const std::vector<SubsetResult>& subsets)
{
    Runs runs;
    for (const auto& subset : subsets)
        runs.emplace_back(subset.run.first, subset.run.last);
    return runs;
}

void RunToEnd(StepwiseSearch& search, ScriptedTest& test)
{
    for (int step = 0; step < 20 && !search.Finished(); ++step)
        search.Step(test.Callback(), 0.05);
    ASSERT_TRUE(search.Finished());
}

TEST(MultipleComparisonsTest, AdjustmentsAndTheirCaps)
{
    // Bonferroni over m (m - 1) / 2 pairs, capped at 1: p = 0.4 with m = 4 would be 2.4.
    EXPECT_DOUBLE_EQ(BonferroniAdjusted(0.4, 4), 1.0);
    EXPECT_DOUBLE_EQ(BonferroniAdjusted(0.001, 4), 0.006);
    EXPECT_TRUE(MCMV::IsMissing(BonferroniAdjusted(MCMV::Missing(), 4)));
    // A subset of all samples or all but one keeps p; smaller ones 1 - (1 - p)^(n/s).
    EXPECT_DOUBLE_EQ(StepwiseAdjusted(0.2, 3, 3), 0.2);
    EXPECT_DOUBLE_EQ(StepwiseAdjusted(0.2, 2, 3), 0.2);
    EXPECT_NEAR(StepwiseAdjusted(0.2, 2, 5), 1.0 - std::pow(0.8, 2.5), 1e-15);
    // Accurate far below the rounding of 1 - p.
    EXPECT_NEAR(StepwiseAdjusted(1e-18, 2, 6), 3e-18, 1e-30);
}

TEST(MultipleComparisonsTest, NormalPairOutcome)
{
    const ComparisonOutcome outcome = NormalPairOutcome(-3.0, 1.5);
    EXPECT_DOUBLE_EQ(outcome.standardized, -2.0);
    EXPECT_NEAR(outcome.significance, 0.045500263896358417, 1e-15);  // R: 2 * pnorm(-2)
    // Every value tied: no spread, no difference.
    const ComparisonOutcome tied = NormalPairOutcome(0.0, 0.0);
    EXPECT_EQ(tied.standardized, 0.0);
    EXPECT_EQ(tied.significance, 1.0);
}

TEST(MultipleComparisonsTest, PairsInOrderWithTheSampleCountOfTheCaller)
{
    std::vector<std::pair<int64_t, int64_t>> seen;
    const auto pairs = ComparePairs(
        {2, 5, 7},
        [&](int64_t i, int64_t j) {
            seen.emplace_back(i, j);
            ComparisonOutcome outcome;
            outcome.significance = 0.01 * static_cast<double>(i + j);
            return outcome;
        },
        4);
    const std::vector<std::pair<int64_t, int64_t>> expected = {{2, 5}, {2, 7}, {5, 7}};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_DOUBLE_EQ(pairs[0].adjustedSignificance, 0.07 * 6);
    EXPECT_DOUBLE_EQ(pairs[2].adjustedSignificance, 0.12 * 6);
}

TEST(MultipleComparisonsTest, FirstCandidatesAndThreeSamples)
{
    StepwiseSearch search;
    search.Start(Samples(5), {5});
    EXPECT_EQ(search.Candidates().size(), 4u);
    EXPECT_EQ(search.Candidates()[0].last, 3);
    EXPECT_EQ(search.Candidates()[3].first, 3);
    // Position 2 lies in [0,3], [1,4] and [2,4].
    EXPECT_EQ(search.CandidatesAt()[2], (std::vector<std::size_t>{0, 1, 2}));

    // K = 3: [0,1] and [1,2], both of n - 1 samples, so adjusted = p.
    ScriptedTest test;
    test.p = {{{0, 1}, 0.03}};
    search.Start(Samples(3), {3});
    RunToEnd(search, test);
    EXPECT_EQ(test.asked.front(), (Runs{{0, 1}, {1, 2}}));
    ASSERT_EQ(search.Homogeneous().size(), 1u);
    EXPECT_EQ(search.Homogeneous()[0].adjustedSignificance, 0.5);
    // [0,1] shrank to one sample and was dropped; sample 0 is isolated.
    EXPECT_EQ(search.Isolated(), (std::vector<int32_t>{0}));
    const auto warnings = search.IsolatedWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].status.GetErrorCode(), kIsolatedSampleWarning);
    EXPECT_EQ(warnings[0].kind, kMessageWarning);
    EXPECT_EQ(warnings[0].namedParams, (std::vector<std::pair<std::string, std::string>>{{"group", "0"}}));
    EXPECT_EQ(RunsOf(search.TableSubsets()), (Runs{{1, 2}, {0, 0}}));
}

TEST(MultipleComparisonsTest, AdjustedOrUnadjustedDecidesTheRejection)
{
    // Four samples with data of n = 5 categories (one empty): [1,3] has p = 0.04, adjusted
    // 1 - 0.96^(5/3) = 0.0658, so only the unadjusted rule rejects it (and then finds [1,2]);
    // [2,3] is rejected either way.
    ScriptedTest test;
    test.p = {{{1, 3}, 0.04}, {{2, 3}, 0.001}};
    StepwiseSearch adjusted;
    adjusted.Start(Samples(4), {5});
    RunToEnd(adjusted, test);
    EXPECT_EQ(RunsOf(adjusted.Homogeneous()), (Runs{{0, 2}, {1, 3}}));
    EXPECT_NEAR(adjusted.Homogeneous()[1].adjustedSignificance, 1.0 - std::pow(0.96, 5.0 / 3.0), 1e-15);
    EXPECT_TRUE(adjusted.Isolated().empty());

    StepwiseRules unadjustedRules{5};
    unadjustedRules.rejectOnUnadjusted = true;
    StepwiseSearch unadjusted;
    unadjusted.Start(Samples(4), unadjustedRules);
    RunToEnd(unadjusted, test);
    EXPECT_EQ(RunsOf(unadjusted.Homogeneous()), (Runs{{0, 2}, {1, 2}}));
    EXPECT_EQ(unadjusted.Isolated(), (std::vector<int32_t>{3}));
}

TEST(MultipleComparisonsTest, SkippingCoveredCandidates)
{
    // [0,2] homogeneous at once; [1,3] rejected down to [1,2], which [0,2] covers: with the rule
    // it is dropped untested, without it tested and recorded again.
    ScriptedTest test;
    test.p = {{{1, 3}, 0.001}, {{2, 3}, 0.001}};
    StepwiseRules skip{4};
    skip.skipCoveredCandidates = true;
    StepwiseSearch withRule;
    withRule.Start(Samples(4), skip);
    RunToEnd(withRule, test);
    EXPECT_EQ(RunsOf(withRule.Homogeneous()), (Runs{{0, 2}}));
    EXPECT_EQ(test.asked.size(), 2u);
    EXPECT_EQ(test.asked[1], Runs{});  // [1,2] dropped untested; [2,2] was a single sample
    EXPECT_EQ(withRule.Isolated(), (std::vector<int32_t>{3}));

    StepwiseSearch without;
    without.Start(Samples(4), {4});
    RunToEnd(without, test);
    EXPECT_EQ(RunsOf(without.Homogeneous()), (Runs{{0, 2}, {1, 2}}));
}

TEST(MultipleComparisonsTest, RelatedFieldsVariant)
{
    // Four fields: [0,2] rejected; [1,3] homogeneous; [2,3] inside it is not recorded; next step
    // [0,1] rejected down to [0,0], recorded as a single-field subset.
    ScriptedTest test;
    test.p = {{{0, 2}, 0.001}, {{0, 1}, 0.001}};
    StepwiseRules rules{4};
    rules.relatedFieldsVariant = true;
    StepwiseSearch search;
    search.Start(Samples(4), rules);
    RunToEnd(search, test);
    EXPECT_EQ(RunsOf(search.Homogeneous()), (Runs{{0, 0}, {1, 3}}));
    const auto rows = search.TableSubsets();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(MCMV::IsMissing(rows[0].outcome.statistic));
    const auto warnings = search.IsolatedWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].namedParams[0].second, "0;0");
}

TEST(MultipleComparisonsTest, RelatedFieldsVariantTestsEveryCandidate)
{
    // K = 3, so both candidates have s = n - 1 and are judged on p itself. [0,1] shrinks to the
    // single field 0; [1,2] is still tested in the same step and is homogeneous.
    ScriptedTest shrinking;
    shrinking.p = {{{0, 1}, 0.001}};
    StepwiseRules rules{3};
    rules.relatedFieldsVariant = true;
    StepwiseSearch search;
    search.Start(Samples(3), rules);
    RunToEnd(search, shrinking);
    EXPECT_EQ(shrinking.asked, (std::vector<Runs>{{{0, 1}, {1, 2}}}));
    EXPECT_EQ(RunsOf(search.Homogeneous()), (Runs{{0, 0}, {1, 2}}));
    ASSERT_EQ(search.IsolatedWarnings().size(), 1u);
    EXPECT_EQ(search.IsolatedWarnings()[0].namedParams[0].second, "0;0");

    // A homogeneous run from position 0 does not keep the later run from being tested: the
    // subsets overlap and no field is left alone.
    ScriptedTest bothAlike;
    StepwiseSearch overlapping;
    overlapping.Start(Samples(3), rules);
    RunToEnd(overlapping, bothAlike);
    EXPECT_EQ(RunsOf(overlapping.Homogeneous()), (Runs{{0, 1}, {1, 2}}));
    EXPECT_TRUE(overlapping.IsolatedWarnings().empty());
}

TEST(MultipleComparisonsTest, OrderingBreaksTiesByTheSecondKey)
{
    const auto ordered = OrderByLocation({{0, 2.0}, {1, 1.0}, {2, 2.0}, {3, 2.0}}, {9.0, 0.0, 3.0, 9.0});
    std::vector<int64_t> ids;
    for (const auto& sample : ordered)
        ids.push_back(sample.id);
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 0, 3}));
}

TEST(MultipleComparisonsTest, TablesWriteMissingCellsAsTheShapesSay)
{
    XMLElement algorithm("Algorithm");
    std::vector<SubsetResult> subsets(2);
    subsets[0].run = {0, 1};
    subsets[0].outcome.statistic = 2.5;
    subsets[0].outcome.significance = 0.25;
    subsets[0].adjustedSignificance = 0.25;
    subsets[1].run = {2, 2};
    AddStepwiseTable(algorithm, 4, {"IndexOrder;Value", "", {3, 1, 2}, {1.5, 2.0, 7.25}}, subsets);
    const XMLElement& table = *algorithm.GetChildren().front();
    ASSERT_EQ(table.GetChildren().size(), 3u);  // fieldIndex, info, content
    const XMLElement& info = *table.GetChildren()[1];
    EXPECT_EQ(info.GetChildren()[2]->GetText(), "3;1;2");
    EXPECT_EQ(info.GetChildren()[3]->GetText(), "1.5;2;7.25");
    const XMLElement& content = *table.GetChildren()[2];
    EXPECT_EQ(content.GetChildren()[2]->GetText(), "0;1;2.5;;;0.25;0.25");
    EXPECT_EQ(content.GetChildren()[3]->GetText(), "2;2;__MISSING__;;;__MISSING__;__MISSING__");
}

}  // namespace
