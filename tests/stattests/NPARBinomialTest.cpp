// The binomial test as the worker drives it: group formation, the exact/asymptotic switch at 25
// cases, tails and notes, its error codes and its result tables. Reference significances are R's
// (pbinom, binom.test), tolerance 1e-11 relative as in BinomialSignificanceTest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stattests/NPARBinomial.h"
#include "BinomialRunsFixture.h"

namespace {

using groups_fixture::Codes;
using groups_fixture::Column;
using groups_fixture::GivenResults;
using groups_fixture::Named;
using groups_fixture::RunPass;
using groups_fixture::Value;

std::unique_ptr<MCSettings> Settings(double level, const std::string& formation, double p0 = 0.5) {
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("sigLevel", 0.05);
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("testProbability", p0);
    settings->AddSetting("measureLevel", level);
    settings->AddSetting("classFormation", formation);
    return settings;
}

// Continuous values 1..n; the first `low` of them are at or below the cut point 0.5 + low.
std::vector<double> Ramp(int n) {
    std::vector<double> values;
    for (int i = 1; i <= n; ++i) values.push_back(i);
    return values;
}

// Runs a single pass of NPARBinomial over the given rows during construction and keeps the
// returned status and the built result, so each test inspects a finished run.
struct Binomial {
    // Declared before test so it is constructed first. RunPass receives its address as the
    // descriptive results (minimum, maximum, category counts) that the pass reads.
    GivenResults results;
    NPARBinomial test;
    MCStatus status;
    // Built after the pass even when the pass failed, which is how error runs still produce
    // Condition and WarningMessages.
    std::unique_ptr<XMLElement> result;

    Binomial(std::unique_ptr<MCSettings> settings, const groups_fixture::Rows& rows,
             GivenResults given = GivenResults())
        : results(std::move(given)), test(std::move(settings)) {
        status = RunPass(test, &results, rows);
        result = test.CreateResult();
    }
    // Text of the named StatisticsResult child, or "<absent>" when the result has no such child.
    // The exact and asymptotic checks rely on that marker.
    std::string Stat(const std::string& name) const { return Value(*result, "StatisticsResult", name); }
    std::string Condition(const std::string& name) const { return Value(*result, "Condition", name); }
};

// Cut-point formation at `cut`: values at or below it fall into the first group.
std::unique_ptr<MCSettings> CutAt(double cut, double p0 = 0.5) {
    auto settings = Settings(1, "givenCutPoint", p0);
    settings->AddSetting("givenCutPoint", cut);
    return settings;
}

// Worked numbers for 7 of 25 with p0 = 0.5: the mean is 12.5 and the standard error is sqrt(25 x
// 0.25) = 2.5. With the half-unit continuity correction, z = (7 + 0.5 - 12.5) / 2.5 = -2, so the
// two-tailed asymptotic value is 2 x Phi(-2) = 0.0455.
TEST(NPARBinomial, TwentyFiveCasesGetAnExactSignificanceTwentySixDoNot) {
    // 7 of 25 and 18 of 26 at or below the cut point; p0 = 0.5 is two-tailed.
    Binomial small(CutAt(7.0), Column(Ramp(25)));
    ASSERT_TRUE(small.status.IsOK());
    EXPECT_NEAR(small.test.GetExactP(), 0.043285250663757366, 1e-13);
    EXPECT_NEAR(small.test.GetAsymptoticP(), 0.045500263896358424, 1e-13);
    EXPECT_EQ(small.Stat("TotalN"), "25");
    EXPECT_EQ(small.Stat("TestStatistic"), "7");
    EXPECT_EQ(small.Stat("StandardError"), "2.5");
    EXPECT_EQ(small.Stat("StandardTestStatistic"), "-2");
    EXPECT_NE(small.Stat("ExactSig2Tailed"), "<absent>");
    EXPECT_NE(small.Stat("AsymptoticSig2Tailed"), "<absent>");

    // For 18 of 26: the mean is 13, the SE is sqrt(6.5) = 2.55, and z = (18 - 0.5 - 13) / 2.55 =
    // 1.76, giving 0.0776. At 26 cases only the asymptotic value exists.
    Binomial large(CutAt(18.0), Column(Ramp(26)));
    ASSERT_TRUE(large.status.IsOK());
    EXPECT_NEAR(large.test.GetAsymptoticP(), 0.077556166743665486, 1e-13);
    EXPECT_FALSE(large.test.HasExactP());
    EXPECT_EQ(large.Stat("ExactSig2Tailed"), "<absent>");
    EXPECT_EQ(large.Stat("TotalN"), "26");
}

TEST(NPARBinomial, AsymptoticSignificanceDecidesEvenWhenTheExactOneIsReported) {
    // 7 of 25: exact 0.0433, asymptotic 0.0455. At 0.044 only the exact one would reject.
    auto settings = CutAt(7.0);
    // SetSetting replaces the 0.05 that Settings already added.
    settings->SetSetting("sigLevel", 0.044);
    Binomial run(std::move(settings), Column(Ramp(25)));
    EXPECT_EQ(*run.result->GetAttribute("decision"), "retain");
    auto rejecting = CutAt(7.0);
    rejecting->SetSetting("sigLevel", 0.046);
    Binomial second(std::move(rejecting), Column(Ramp(25)));
    // 0.0455 < 0.046, so the asymptotic value now rejects.
    EXPECT_EQ(*second.result->GetAttribute("decision"), "reject");
}

TEST(NPARBinomial, OtherTestProportionsAreOneTailedWithANoteWhenAboveTheObservedShare) {
    struct Case {
        double cut;
        double p0;
        double exact;
        bool note;
    };
    // 3 and 9 of 20 at p0 = 0.3 (R: the smaller tail), 6 of 20 sits on the mean.
    const Case cases[] = {{3.0, 0.3, 0.10708680450373097, true},
                          {9.0, 0.3, 0.11333146287697841, false},
                          {6.0, 0.3, 0.58362917055251873, false}};
    // The observed shares 3/20 = 0.15, 9/20 = 0.45 and 6/20 = 0.3 are set against p0 = 0.3. Only
    // the first lies below p0, so only it carries note 221311 with p0 as its parameter. On the
    // mean (6) the exact value is the smaller tail P(X >= 6) = 0.584 rather than P(X <= 6) =
    // 0.608. Every case reports one-tailed values only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        Binomial run(CutAt(c.cut, c.p0), Column(Ramp(20)));
        ASSERT_TRUE(run.status.IsOK());
        // Relative tolerance of 1e-11 of the expected value.
        EXPECT_NEAR(run.test.GetExactP(), c.exact, 1e-11 * c.exact);
        EXPECT_NE(run.Stat("AsymptoticSig1Tailed"), "<absent>");
        EXPECT_NE(run.Stat("ExactSig1Tailed"), "<absent>");
        EXPECT_EQ(run.Stat("AsymptoticSig2Tailed"), "<absent>");
        ASSERT_EQ(run.test.GetMessages().size(), c.note ? 1u : 0u);
        if (c.note) {
            const auto& note = run.test.GetMessages()[0];
            EXPECT_EQ(note.status.GetErrorCode(), 221311);
            EXPECT_EQ(note.kind, kMessageNote);
            EXPECT_EQ(note.params, std::vector<std::string>{"0.3"});
        }
    }
    // p0 = 0.5 never gets the note, even with a small observed share.
    Binomial half(CutAt(2.0), Column(Ramp(20)));
    EXPECT_TRUE(half.test.GetMessages().empty());
}

TEST(NPARBinomial, CutPointGroupsAndTheirTables) {
    // Values equal to the cut point belong to the first group: 1, 2, 2 of 1, 2, 2, 3, 4.
    Binomial run(CutAt(2.0, 0.25), Column({1, 2, 2, 3, 4}));
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.Groups().Count1(), 3);
    EXPECT_EQ(run.test.Groups().Count2(), 2);
    EXPECT_EQ(groups_fixture::ChildNames(*run.result),
              (std::vector<std::string>{"Condition", "TwoClassComparison", "StatisticsResult"}));
    EXPECT_EQ(*run.result->GetAttribute("name"), "OBinomial");
    EXPECT_EQ(*run.result->GetAttribute("type"), "hypothesis_test");
    EXPECT_EQ(*run.result->GetAttribute("classification"), "One_Sample");
    // %1 is the cut point, %2 is p0 and %3 is its complement, 1 - 0.25 = 0.75.
    EXPECT_EQ(run.Condition("ConditionKey"), "ACutPointIsSpecified_O_Binomial_4");
    EXPECT_EQ(run.Condition("%0"), "0");
    EXPECT_EQ(run.Condition("%1"), "2");
    EXPECT_EQ(run.Condition("%2"), "0.25");
    EXPECT_EQ(run.Condition("%3"), "0.75");
    const XMLElement* content = Named(*Named(*run.result, "TwoClassComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->FindChild("RowNames")->GetText(), "0;1");
    EXPECT_EQ(content->FindChild("ColumnNames")->GetText(), "Observed;Hypothesized");
    std::vector<std::string> rows;
    for (const auto& child : content->GetChildren()) {
        if (child->GetTag() == "Row") rows.push_back(child->GetText());
    }
    // The Observed row gives 3/5 and 2/5 as percentages. The Hypothesized row gives p0 = 0.25 and
    // 1 - p0 as percentages.
    EXPECT_EQ(rows, (std::vector<std::string>{"60;40", "25;75"}));
}

// With no givenCutPoint setting, the cut is the midpoint of the descriptive minimum and maximum,
// (1 + 4) / 2 = 2.5, so 1, 2 and 2.5 form a first group of 3.
TEST(NPARBinomial, MidpointOfTheRangeWhenNoCutPointIsGiven) {
    GivenResults given;
    given.minimum = 1.0;
    given.maximum = 4.0;
    Binomial run(Settings(1, "givenCutPoint"), Column({1, 2, 2.5, 3, 4}), given);
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.Condition("%1"), "2.5");
    EXPECT_EQ(run.test.Groups().Count1(), 3);
}

TEST(NPARBinomial, GroupsFromTheDataFollowTheFirstRecord) {
    GivenResults given;
    given.categorical = true;
    given.counts = {{0, 4}, {1, 6}};
    // The first record holds category 1: it becomes the first group.
    Binomial higher(Settings(2, "getFromData"), Column({1, 0, 1}), given);
    ASSERT_TRUE(higher.status.IsOK());
    EXPECT_EQ(higher.test.Groups().Count1(), 6);
    EXPECT_EQ(higher.Condition("ConditionKey"), "ABinaryTestVariableIsSpecified_O_Binomial_5");
    EXPECT_EQ(higher.Condition("%1"), "1");
    EXPECT_EQ(higher.Condition("%2"), "0");
    // %3 and %4 are both 0.5, the default p0 and its complement.
    EXPECT_EQ(higher.Condition("%3"), "0.5");
    EXPECT_EQ(higher.Condition("%4"), "0.5");
    // TotalN is the sum of the descriptive counts, 4 + 6, not the number of records (three).
    EXPECT_EQ(higher.Stat("TotalN"), "10");
    // The counts come from the descriptive pass: the records themselves are not counted again.
    Binomial lower(Settings(2, "getFromData"), Column({0}), given);
    EXPECT_EQ(lower.test.Groups().Count1(), 4);
    EXPECT_EQ(lower.Condition("%1"), "0");
    // One category: the second group is empty and shows as missing.
    GivenResults single;
    single.categorical = true;
    single.counts = {{0, 5}};
    Binomial one(Settings(2, "getFromData"), Column({0}), single);
    ASSERT_TRUE(one.status.IsOK());
    EXPECT_EQ(one.Condition("%2"), "__MISSING__");
}

TEST(NPARBinomial, GivenCategoryListsCountRecordByRecordAndNameMissingCategories) {
    GivenResults given;
    given.categorical = true;
    given.counts = {{0, 2}, {1, 1}, {2, 1}};
    auto settings = Settings(3, "givenCategoryList");
    settings->AddSetting("givenCategoryList", std::vector<double>{0, -1});
    settings->AddSetting("originalGivenCategoryList", std::vector<std::string>{"a", "zz"});
    settings->AddSetting("notUsedCategoryList", std::vector<double>{1, 2});
    // In records 0, 1, 0, 2, the two zeros match list value 0 and form the first group, and 1 and
    // 2 make the second group. List value -1 matches no record, so its original label at the same
    // list position, zz, is reported under ValsNotInTheCategoreis.
    Binomial run(std::move(settings), Column({0, 1, 0, 2}), given);
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.Groups().Count1(), 2);
    EXPECT_EQ(run.test.Groups().Count2(), 2);
    EXPECT_EQ(run.Condition("ConditionKey"), "CategoryListsAreSpecified_O_Binomial_5");
    EXPECT_EQ(run.Condition("%1"), "0;-1");
    EXPECT_EQ(run.Condition("%2"), "1;2");
    EXPECT_EQ(groups_fixture::ChildNames(*run.result),
              (std::vector<std::string>{"Condition", "ValsNotInTheCategoreis", "TwoClassComparison",
                                        "StatisticsResult"}));
    EXPECT_EQ(Value(*run.result, "ValsNotInTheCategoreis", "0"), "zz");
}

TEST(NPARBinomial, ErrorsStopTheTestAndLeaveOnlyConditionAndMessages) {
    GivenResults none;
    GivenResults three;
    three.categorical = true;
    three.counts = {{0, 1}, {1, 1}, {2, 1}};
    GivenResults empty;
    empty.categorical = true;
    GivenResults zeros;
    zeros.categorical = true;
    zeros.counts = {{0, 0}, {1, 0}};
    struct Case {
        const char* what;
        std::unique_ptr<MCSettings> settings;
        GivenResults results;
        groups_fixture::Rows rows;
        int32_t code;
    };
    // Each case expects exactly one error code: p0 at either bound, missing descriptive counts,
    // three categories, no usable category (none present or all counts zero), and an empty row
    // set.
    Case cases[] = {
        {"p0 = 0", CutAt(1.0, 0.0), GivenResults(), Column({1}), 221317},
        {"p0 = 1", CutAt(1.0, 1.0), GivenResults(), Column({1}), 221317},
        {"no category counts", Settings(2, "getFromData"), none, Column({0}), 221306},
        {"three categories", Settings(2, "getFromData"), three, Column({0}), 221309},
        {"no category", Settings(2, "getFromData"), empty, Column({0}), 221310},
        {"empty categories", Settings(2, "getFromData"), zeros, Column({0}), 221310},
        {"no cases", CutAt(1.0), GivenResults(), {}, 220003},
    };
    // Taken by non-const reference because each case's unique_ptr settings are moved out, once,
    // into its run.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Binomial run(std::move(c.settings), c.rows, c.results);
        EXPECT_TRUE(run.status.IsError());
        EXPECT_EQ(Codes(run.test), std::vector<int32_t>{c.code});
        // Any of these errors ends the test: no passes remain, the decision is unknown, and the
        // result holds only Condition and WarningMessages.
        EXPECT_EQ(run.test.GetPassesRemaining(), 0u);
        EXPECT_EQ(*run.result->GetAttribute("decision"), "unknown");
        EXPECT_EQ(groups_fixture::ChildNames(*run.result),
                  (std::vector<std::string>{"Condition", "WarningMessages"}));
    }
}

TEST(NPARBinomial, LargeFrequencyWeightsAreCountedIn64Bits) {
    // Three records of weight 2e9 (and 2.7, truncated to 2): 32-bit counts would wrap.
    auto settings = CutAt(1.5);
    // Column 1 carries frequency weights. The first group (value 1 at cut 1.5) holds 2e9 + 2 =
    // 2000000002 of 6000000002 cases, which is beyond 2^32.
    settings->AddSetting("weightVariableIndex", 1.0);
    Binomial run(std::move(settings), {{1, 2e9}, {2, 2e9}, {2, 2e9}, {1, 2.7}});
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.Stat("TotalN"), "6000000002");
    EXPECT_EQ(run.Stat("TestStatistic"), "2000000002");
    // z = (2000000002 - 3000000001 + 0.5) / sqrt(1500000000.5)
    const double z = (2000000002.0 - 3000000001.0 + 0.5) / std::sqrt(6000000002.0 * 0.25);
    EXPECT_NEAR(run.test.GetZ(), z, 1e-9 * std::fabs(z));
    EXPECT_EQ(run.test.GetAsymptoticP(), 0.0);  // below the smallest double
    // With z near -25820, the significance of 0 rejects at the 0.05 level.
    EXPECT_EQ(*run.result->GetAttribute("decision"), "reject");
}

}  // namespace
