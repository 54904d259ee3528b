// The proportion intervals as the worker drives them: which tables appear, their values against
// R (binom.test, qbeta, uniroot; see EstimateCIIntervalsTest for the tolerances), the edges of
// the estimate, and the error codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "algcore/MCDistFun.h"
#include "stattests/NPAREstimateCI.h"
#include "BinomialRunsFixture.h"

namespace {

using groups_fixture::ChildNames;
using groups_fixture::Codes;
using groups_fixture::Column;
using groups_fixture::GivenResults;
using groups_fixture::Named;
using groups_fixture::RunPass;
using groups_fixture::Value;

// Common settings for every interval run: 0.95 confidence, 0.05 significance and variable 0, with
// the measure level and group formation from the caller. `all` switches the Clopper-Pearson,
// Jeffreys and profile-likelihood requests on or off together.
std::unique_ptr<MCSettings> Settings(double level, const std::string& formation, bool all = true) {
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("confidenceLevel", 0.95);
    settings->AddSetting("sigLevel", 0.05);
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("measureLevel", level);
    settings->AddSetting("classFormation", formation);
    settings->AddSetting("isDoClopperPearson", all);
    settings->AddSetting("isDoJeffreys", all);
    settings->AddSetting("isDoProfileLikelihood", all);
    return settings;
}

// Cut-point formation at `cut`, with all three method switches set from `all`.
std::unique_ptr<MCSettings> CutAt(double cut, bool all = true) {
    auto settings = Settings(1, "givenCutPoint", all);
    settings->AddSetting("givenCutPoint", cut);
    return settings;
}

// Runs one pass over the rows during construction and keeps the status and the result. results is
// declared before test, so it exists before the pass reads it through its address.
struct Estimate {
    GivenResults results;
    NPAREstimateCI test;
    MCStatus status;
    std::unique_ptr<XMLElement> result;

    Estimate(std::unique_ptr<MCSettings> settings, const groups_fixture::Rows& rows,
             GivenResults given = GivenResults())
        : results(std::move(given)), test(std::move(settings)) {
        status = RunPass(test, &results, rows);
        result = test.CreateResult();
    }
    // Reads the proportion estimate from the value attribute of the method table's Estimate child,
    // assuming that table is present.
    double Share(const std::string& method) const {
        return std::stod(*Named(*Named(*result, method), "Estimate")->GetAttribute("value"));
    }
    // Lower or Upper bound from the method table's Asymptotic child. It returns NaN when the
    // method table is absent, so the comparison fails instead of dereferencing null.
    double Bound(const std::string& method, const std::string& which) const {
        const XMLElement* table = Named(*result, method);
        return table != nullptr ? std::stod(Value(*table, "Asymptotic", which)) : std::nan("");
    }
};

// The share 3/17 appears as 0.176470588235294 (15 significant digits) in every table. The
// profile-likelihood bounds are held to 1e-7 relative, looser than the 1e-10 used for the other
// two methods.
TEST(NPAREstimateCI, ThreeMethodsInOrderWithRValues) {
    // 3 of 17 at or below the cut point.
    std::vector<double> values;
    for (int i = 1; i <= 17; ++i) values.push_back(i);
    Estimate run(CutAt(3.0), Column(values));
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(*run.result->GetAttribute("type"), "confidence_interval");
    // Interval results carry no decision attribute, unlike the hypothesis tests.
    EXPECT_EQ(run.result->GetAttribute("decision"), nullptr);
    EXPECT_EQ(ChildNames(*run.result),
              (std::vector<std::string>{"Condition", "ClopperPearson", "Jeffreys", "ProfileLikelihood"}));
    for (const char* method : {"ClopperPearson", "Jeffreys", "ProfileLikelihood"}) {
        const XMLElement& table = *Named(*run.result, method);
        EXPECT_EQ(*Named(table, "computeECIMethod")->GetAttribute("value"), method);
        EXPECT_EQ(*Named(table, "Estimate")->GetAttribute("value"), "0.176470588235294");
    }
    EXPECT_NEAR(run.Bound("ClopperPearson", "Lower"), 0.037985068070625981, 1e-10 * 0.038);
    EXPECT_NEAR(run.Bound("ClopperPearson", "Upper"), 0.43431787284428391, 1e-10 * 0.43);
    EXPECT_NEAR(run.Bound("Jeffreys", "Lower"), 0.052347657050673839, 1e-10 * 0.052);
    EXPECT_NEAR(run.Bound("Jeffreys", "Upper"), 0.40012266262331397, 1e-10 * 0.4);
    EXPECT_NEAR(run.Bound("ProfileLikelihood", "Lower"), 0.047082952439931686, 1e-7 * 0.047);
    EXPECT_NEAR(run.Bound("ProfileLikelihood", "Upper"), 0.39633040345692838, 1e-7 * 0.4);
}

TEST(NPAREstimateCI, EstimatesAtZeroAndOneHaveExactBounds) {
    // c1 is the 0.95 chi-square quantile with 1 degree of freedom. With 0 of n = 8, the
    // profile-likelihood upper bound solves -2n log(1 - p) = c1, which gives 1 - exp(-c1 / 16).
    const double c1 = MCDistFun::IdfChi(0.95, 1.0);
    Estimate none(CutAt(0.0), Column({1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(none.status.IsOK());
    EXPECT_EQ(Value(*Named(*none.result, "ClopperPearson"), "Asymptotic", "Lower"), "0");
    EXPECT_EQ(Value(*Named(*none.result, "Jeffreys"), "Asymptotic", "Lower"), "0");
    EXPECT_EQ(Value(*Named(*none.result, "ProfileLikelihood"), "Asymptotic", "Lower"), "0");
    // Written with 15 significant digits.
    EXPECT_NEAR(none.Bound("ProfileLikelihood", "Upper"), 1.0 - std::exp(c1 / -16.0), 1e-15);
    // Cut 10 puts all 8 values into the first group (share 1). Every upper bound is exactly 1, and
    // the profile lower bound mirrors the zero case at exp(-c1 / 16).
    Estimate all(CutAt(10.0), Column({1, 2, 3, 4, 5, 6, 7, 8}));
    for (const char* method : {"ClopperPearson", "Jeffreys", "ProfileLikelihood"}) {
        EXPECT_EQ(Value(*Named(*all.result, method), "Asymptotic", "Upper"), "1") << method;
    }
    EXPECT_NEAR(all.Bound("ProfileLikelihood", "Lower"), std::exp(c1 / -16.0), 1e-15);
}

TEST(NPAREstimateCI, OnlyRequestedMethodsAppear) {
    // With all three switches off, only the Condition table is written.
    auto settings = CutAt(2.0, false);
    Estimate nothing(std::move(settings), Column({1, 2, 3, 4}));
    ASSERT_TRUE(nothing.status.IsOK());
    EXPECT_EQ(ChildNames(*nothing.result), std::vector<std::string>{"Condition"});
    auto jeffreysOnly = CutAt(2.0, false);
    jeffreysOnly->SetSetting("isDoJeffreys", true);
    Estimate one(std::move(jeffreysOnly), Column({1, 2, 3, 4}));
    EXPECT_EQ(ChildNames(*one.result), (std::vector<std::string>{"Condition", "Jeffreys"}));
}

TEST(NPAREstimateCI, ConditionKeysFollowTheGroupFormation) {
    GivenResults binary;
    binary.categorical = true;
    binary.counts = {{0, 3}, {1, 2}};
    // The descriptive counts are 0:3 and 1:2, and the first record holds 1, so category 1 with 2
    // of 5 is the first group and the Jeffreys share is 0.4.
    Estimate fromData(Settings(2, "getFromData"), Column({1}), binary);
    EXPECT_EQ(Value(*fromData.result, "Condition", "ConditionKey"), "ABinaryTestVariableIsSpecified_O_Binomial_2");
    EXPECT_EQ(Value(*fromData.result, "Condition", "%1"), "1");  // the first record's category
    EXPECT_EQ(Value(*fromData.result, "Condition", "%2"), "<absent>");
    EXPECT_EQ(fromData.Share("Jeffreys"), 0.4);

    Estimate cut(CutAt(2.5), Column({1, 2, 3}));
    EXPECT_EQ(Value(*cut.result, "Condition", "ConditionKey"), "ACutPointIsSpecified_O_Binomial_2");
    EXPECT_EQ(Value(*cut.result, "Condition", "%1"), "2.5");

    auto lists = Settings(2, "givenCategoryList");
    lists->AddSetting("givenCategoryList", std::vector<double>{1, -1});
    lists->AddSetting("originalGivenCategoryList", std::vector<std::string>{"2", "9"});
    // With list {1, -1}, both records holding 1 match the first entry, giving Count1 = 2. -1
    // matches nothing, so its original label 9 is listed as unused.
    Estimate given(std::move(lists), Column({0, 1, 1}), binary);
    EXPECT_EQ(Value(*given.result, "Condition", "ConditionKey"), "CategoryListsAreSpecified_O_Binomial_2");
    EXPECT_EQ(Value(*given.result, "Condition", "%1"), "1;-1");
    EXPECT_EQ(Value(*given.result, "ValsNotInTheCategoreis", "0"), "9");
    EXPECT_EQ(given.test.Groups().Count1(), 2);
}

TEST(NPAREstimateCI, ErrorCodesOfTheIntervals) {
    GivenResults three;
    three.categorical = true;
    three.counts = {{0, 1}, {1, 1}, {2, 1}};
    GivenResults zeros;
    zeros.categorical = true;
    zeros.counts = {{0, 0}};
    struct Case {
        const char* what;
        std::unique_ptr<MCSettings> settings;
        GivenResults results;
        groups_fixture::Rows rows;
        int32_t code;
    };
    // The category checks use this test's own codes (2215xx, where the binomial test uses 2213xx).
    // The empty-rows code 220003 is the same in both.
    Case cases[] = {
        {"no category counts", Settings(2, "getFromData"), GivenResults(), Column({0}), 221506},
        {"three categories", Settings(2, "getFromData"), three, Column({0}), 221509},
        {"one empty category", Settings(2, "getFromData"), zeros, Column({0}), 221510},
        {"no cases", CutAt(1.0), GivenResults(), {}, 220003},
    };
    // Non-const reference, because each case's settings are moved out once.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Estimate run(std::move(c.settings), c.rows, c.results);
        EXPECT_TRUE(run.status.IsError());
        EXPECT_EQ(Codes(run.test), std::vector<int32_t>{c.code});
        EXPECT_EQ(ChildNames(*run.result), (std::vector<std::string>{"Condition", "WarningMessages"}));
    }
}

TEST(NPAREstimateCI, LargeWeightsGiveTheRightShare) {
    // 2e9 of 6e9 cases at or below the cut point.
    auto settings = CutAt(1.5);
    // Column 1 holds frequency weights. A total of 6e9 exceeds 2^32, so Total shows the counts are
    // not wrapped.
    settings->AddSetting("weightVariableIndex", 1.0);
    Estimate run(std::move(settings), {{1, 2e9}, {2, 2e9}, {2, 2e9}});
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_EQ(run.test.Groups().Total(), 6000000000LL);
    for (const char* method : {"ClopperPearson", "Jeffreys", "ProfileLikelihood"}) {
        SCOPED_TRACE(method);
        EXPECT_NEAR(run.Share(method), 1.0 / 3.0, 1e-15);
        // Half-width about 1.96 sqrt(pq / n) = 1.19e-5.
        EXPECT_NEAR(run.Bound(method, "Lower"), 1.0 / 3.0 - 1.1929e-5, 1e-8);
        EXPECT_NEAR(run.Bound(method, "Upper"), 1.0 / 3.0 + 1.1929e-5, 1e-8);
    }
}

}  // namespace
