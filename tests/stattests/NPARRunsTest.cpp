// The one-sample runs test as the worker drives it: classification by cut point or categories,
// run counting with weights, the modal-category split, error codes and result tables. Expected
// figures are worked by hand from mu = 2AB/N + 1 (see RunsStatisticsTest for R's values).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stattests/NPARRuns.h"
#include "BinomialRunsFixture.h"

namespace {

using groups_fixture::ChildNames;
using groups_fixture::Codes;
using groups_fixture::Column;
using groups_fixture::GivenResults;
using groups_fixture::RunPass;
using groups_fixture::Value;

// Builds the settings every case shares: a 0.05 significance level, field 0 as the test variable,
// and the given measurement level. The cut-point cases pass 1 and the category cases pass 2 or 3.
std::unique_ptr<MCSettings> Settings(double level) {
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("sigLevel", 0.05);
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("measureLevel", level);
    return settings;
}

// Level-1 settings whose "dataCutPoint" names where the cut point comes from: a given value, or
// the mean or median handed in through GivenResults.
std::unique_ptr<MCSettings> CutFrom(const std::string& source) {
    auto settings = Settings(1);
    settings->AddSetting("dataCutPoint", source);
    return settings;
}

// Supplies the value that the "givenCutPoint" source reads. Without it, the run fails with error
// 220110, as the ErrorCodes case shows.
std::unique_ptr<MCSettings> CutAt(double cut) {
    auto settings = CutFrom("givenCutPoint");
    settings->AddSetting("givenCutPoint", cut);
    return settings;
}

// Does the whole run inside the constructor. `results` is declared before `test`, so it already
// holds the given descriptives when RunPass receives its address. The result element is built only
// after the passes end.
struct Runs {
    GivenResults results;
    NPARRuns test;
    MCStatus status;
    std::unique_ptr<XMLElement> result;

    Runs(std::unique_ptr<MCSettings> settings, const groups_fixture::Rows& rows, GivenResults given = GivenResults())
        : results(std::move(given)), test(std::move(settings)) {
        status = RunPass(test, &results, rows);
        result = test.CreateResult();
    }
    // Reads one named value from the StatisticsResult child of the result element.
    std::string Stat(const std::string& name) const { return Value(*result, "StatisticsResult", name); }
    std::string Condition(const std::string& name) const { return Value(*result, "Condition", name); }
};

TEST(NPARRuns, SmallSampleWithinHalfARunOfTheMean) {
    // 1, 1, 5, 5, 1 cut at 3: A = 2 (at or above), B = 3 (below), R = 3, mu = 3.4.
    Runs run(CutAt(3.0), Column({1, 1, 5, 5, 1}));
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.GetCountAbove(), 2);
    EXPECT_EQ(run.test.GetCountBelow(), 3);
    EXPECT_EQ(ChildNames(*run.result), (std::vector<std::string>{"Condition", "RunsParameters", "StatisticsResult"}));
    EXPECT_EQ(*run.result->GetAttribute("name"), "ORuns");
    EXPECT_EQ(*run.result->GetAttribute("decision"), "retain");
    EXPECT_EQ(run.Condition("ConditionKey"), "ACutPointIsSpecified_O_Runs_2");
    EXPECT_EQ(run.Condition("%0"), "0");
    EXPECT_EQ(run.Condition("%1"), "3");
    EXPECT_EQ(Value(*run.result, "RunsParameters", "Mean"), "3.4");
    // sigma^2 = 2AB(2AB - N) / (N^2 (N - 1)) = 12 * 7 / (25 * 4) = 0.84, and sqrt(0.84) = 0.9165.
    EXPECT_EQ(Value(*run.result, "RunsParameters", "StdDev"), "0.916515138991168");
    EXPECT_EQ(Value(*run.result, "RunsParameters", "ObservedRunNumber"), "3");
    EXPECT_EQ(run.Stat("TotalN"), "5");
    EXPECT_EQ(run.Stat("TestStatistic"), "3");
    EXPECT_EQ(run.Stat("StandardError"), "0.916515138991168");
    // R - mu = 3 - 3.4 = -0.4, which lies within half a run of the mean. So the standardized
    // statistic comes out 0 and the two-tailed significance 1.
    EXPECT_EQ(run.Stat("StandardTestStatistic"), "0");
    EXPECT_EQ(run.Stat("AsymptoticSig2Tailed"), "1");
}

TEST(NPARRuns, WeightsCountCasesButNotRuns) {
    // Weights 3, 1, 1: A = 3 + 1 = 4 at or above 3, B = 1; three runs (5 | 1 | 5).
    auto settings = CutAt(3.0);
    settings->AddSetting("weightVariableIndex", 1.0);
    Runs run(std::move(settings), {{5, 3}, {1, 1}, {5, 1}});
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.GetCountAbove(), 4);
    EXPECT_EQ(run.test.GetCountBelow(), 1);
    EXPECT_EQ(run.test.GetRunCount(), 3);
    EXPECT_EQ(run.Stat("TotalN"), "5");
    // Large weights: 6e9 cases in three runs, no 32-bit wrap.
    auto heavy = CutAt(3.0);
    heavy->AddSetting("weightVariableIndex", 1.0);
    // A = 4e9 and B = 2e9, so mu = 2 * 4e9 * 2e9 / 6e9 + 1, about 2.67e9. The run count stays 3
    // because weights never split a run.
    Runs big(std::move(heavy), {{5, 2e9}, {1, 2e9}, {5, 2e9}});
    ASSERT_TRUE(big.status.IsOK());
    EXPECT_EQ(big.Stat("TotalN"), "6000000000");
    EXPECT_EQ(big.Stat("TestStatistic"), "3");
    EXPECT_NEAR(big.test.GetOutcome().expected, 2.0 * 4e9 * 2e9 / 6e9 + 1.0, 1.0);
}

TEST(NPARRuns, CutPointsFromTheData) {
    GivenResults given;
    given.mean = 3.0;
    given.median = 2.0;
    // A value equal to the mean is at or above it: 1 | 3 5 | 1 | 3 gives A = 3, B = 2, R = 4.
    Runs mean(CutFrom("cutPointMean"), Column({1, 3, 5, 1, 3}), given);
    ASSERT_TRUE(mean.status.IsOK());
    EXPECT_EQ(mean.test.GetCutPoint(), 3.0);
    EXPECT_EQ(mean.test.GetCountAbove(), 3);
    EXPECT_EQ(mean.test.GetRunCount(), 4);
    // With the median 2 as the cut, only the two 1s fall below it. The cut point shows up as %1 of
    // the condition.
    Runs median(CutFrom("cutPointMedian"), Column({1, 3, 5, 1, 3}), given);
    EXPECT_EQ(median.Condition("%1"), "2");
    EXPECT_EQ(median.test.GetCountBelow(), 2);
}

TEST(NPARRuns, CategoriesFromTheFirstValuesSeen) {
    // Categories 1, 1, 0, 1, 0, 0: the first value (1) is listed, 0 is the second group.
    Runs run(Settings(2), Column({1, 1, 0, 1, 0, 0}));
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.GetCountBelow(), 3);
    EXPECT_EQ(run.test.GetCountAbove(), 3);
    EXPECT_EQ(run.test.GetRunCount(), 4);
    EXPECT_EQ(run.Condition("%1"), "1");
    EXPECT_EQ(run.Condition("%2"), "0");
}

TEST(NPARRuns, GivenCategoriesWithInvalidEntries) {
    auto settings = Settings(3);
    settings->AddSetting("givenCategoryList", std::vector<double>{0});
    settings->AddSetting("group2List", std::vector<double>{1, 2});
    settings->AddSetting("GivenCategoryListInvalid", std::vector<std::string>{"zz"});
    // Values 0 | 2 1 | 0 form three runs, because 1 and 2 are both in the second list. The
    // unmatched entry "zz" gets its own table, placed between Condition and RunsParameters.
    Runs run(std::move(settings), Column({0, 2, 1, 0}));
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.GetRunCount(), 3);
    EXPECT_EQ(run.Condition("ConditionKey"), "CategoryListsAreSpecified_O_Runs_3");
    EXPECT_EQ(run.Condition("%1"), "0;-1");
    EXPECT_EQ(run.Condition("%2"), "1;2");
    EXPECT_EQ(ChildNames(*run.result), (std::vector<std::string>{"Condition", "ValsNotInTheCategoreis",
                                                                 "RunsParameters", "StatisticsResult"}));
    EXPECT_EQ(Value(*run.result, "ValsNotInTheCategoreis", "0"), "zz");
}

TEST(NPARRuns, ModalCategoryAgainstAllOthers) {
    GivenResults given;
    given.categorical = true;
    // Categories 1 and 2 tie at count 5, and the test takes category 1, the first one listed.
    given.counts = {{0, 2}, {1, 5}, {2, 5}};
    // The first of the largest counts, category 1, forms one group: 1 1 | 0 2 | 1.
    auto settings = Settings(2);
    settings->AddSetting("dataCutPoint", "mode");
    Runs run(std::move(settings), Column({1, 1, 0, 2, 1}), given);
    ASSERT_TRUE(run.status.IsOK());
    // The three 1s form the modal group and are counted as below. The 0 and the 2 together make
    // the other group.
    EXPECT_EQ(run.test.GetCountBelow(), 3);
    EXPECT_EQ(run.test.GetCountAbove(), 2);
    EXPECT_EQ(run.test.GetRunCount(), 3);
    EXPECT_EQ(run.Condition("ConditionKey"), "CategoryListsAreSpecified_O_Runs_3");
    EXPECT_EQ(run.Condition("%1"), "1");
    EXPECT_EQ(run.Condition("%2"), "0;2");
}

TEST(NPARRuns, ErrorCodes) {
    struct Case {
        const char* what;
        std::unique_ptr<MCSettings> settings;
        groups_fixture::Rows rows;
        int32_t code;
    };
    // Each case expects exactly one error code. "no records" runs with an empty row list and
    // reports the same code as a one-sided split.
    Case cases[] = {
        {"given cut point without value", CutFrom("givenCutPoint"), Column({1, 2}), 220110},
        {"all at or above the cut point", CutAt(0.0), Column({1, 2, 3}), 220112},
        {"all below the cut point", CutAt(9.0), Column({1, 2, 3}), 220112},
        {"one category only", Settings(2), Column({1, 1, 1}), 220112},
        {"no records", CutAt(1.0), {}, 220112},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving the settings out of `c` empties them, so each case can run only once.
        Runs run(std::move(c.settings), c.rows);
        EXPECT_TRUE(run.status.IsError());
        EXPECT_EQ(Codes(run.test), std::vector<int32_t>{c.code});
        EXPECT_EQ(*run.result->GetAttribute("decision"), "unknown");
        // On error the result keeps only the condition and the warnings, and the decision reads
        // "unknown" instead of retain or reject.
        EXPECT_EQ(ChildNames(*run.result), (std::vector<std::string>{"Condition", "WarningMessages"}));
    }
}

}  // namespace
