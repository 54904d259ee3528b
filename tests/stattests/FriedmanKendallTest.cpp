// Friedman's test and Kendall's W: the statistic by hand on small tables, ties inside a case,
// weights, the per-field tables, and the errors and warnings of both entries.

#include <gtest/gtest.h>

#include <cmath>

#include "RelatedFieldsFixture.h"
#include "stattests/WithinCaseRanks.h"

namespace {

using related::Comparison;
using related::ContinuousFields;
using related::Messages;
using related::Names;
using related::Number;
using related::RelatedRun;
using related::Rows;
using related::Table;
using related::Value;

// Cases (1, 2, 3) twice and (2, 1, 3) once: R = (4, 5, 9), N = 3,
// Q = 12 / 36 * 122 - 36 = 4.667 with 2 degrees of freedom; W = Q / 6.
const std::vector<std::vector<double>> kSmallTable = {{1, 2, 3}, {1, 2, 3}, {2, 1, 3}};

TEST(FriedmanKendallTest, StatisticByHand)
{
    RelatedRun friedman(ContinuousFields(3), kSmallTable);
    const XMLElement& f = friedman.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Value(f, "Condition/ConditionKey"), "R_FriedmansTwoWayByRanks_1");
    EXPECT_EQ(Value(f, "Condition/%0"), "0;1;2");
    EXPECT_EQ(Number(f, "StatisticsResult/TotalN"), 3.0);
    EXPECT_NEAR(Number(f, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
    EXPECT_EQ(Value(f, "StatisticsResult/DegreeOfFreedom"), "2");
    EXPECT_NEAR(Number(f, "StatisticsResult/AsymptoticSig2Tailed"), std::exp(-7.0 / 3.0), 1e-12);
    EXPECT_EQ(*f.GetAttribute("decision"), "retain");
    EXPECT_EQ(Table(f, "PairwiseResult"), nullptr);

    RelatedRun kendall(ContinuousFields(3), kSmallTable);
    const XMLElement& w = kendall.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_EQ(*w.GetAttribute("name"), "RKendallsCoefficient");
    EXPECT_EQ(Value(w, "Condition/ConditionKey"), "R_KendallsCoefficient_1");
    EXPECT_NEAR(Number(w, "StatisticsResult/KendallsW"), 14.0 / 18.0, 1e-12);
    EXPECT_NEAR(Number(w, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
}

TEST(FriedmanKendallTest, VariableInformationPerField)
{
    RelatedRun run(ContinuousFields(3), kSmallTable);
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3));
    std::vector<std::string> meanRanks;
    std::vector<std::vector<std::string>> intervals;
    for (const auto& child : result.GetChildren()) {
        if (*child->GetAttribute("name") != "VariableInformation")
            continue;
        meanRanks.push_back(Value(*child, "GroupIndex") + ":" + Value(*child, "MeanOfRank"));
        intervals.push_back(Rows(*Table(*child, "Interval")));
    }
    EXPECT_EQ(meanRanks, (std::vector<std::string>{"0:1.33333333333333", "1:1.66666666666667", "2:3"}));
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[0], (std::vector<std::string>{"2;1", "1;2"}));
    EXPECT_EQ(intervals[2], (std::vector<std::string>{"3", "3"}));
}

TEST(FriedmanKendallTest, WeightsAreTruncatedCaseCounts)
{
    // Weight 2.7 counts as 2: the same as the small table.
    RelatedRun run(ContinuousFields(3), {{1, 2, 3, 2.7}, {2, 1, 3, 1}, {3, 1, 2, 0.5}}, true);
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), 3.0);
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
}

TEST(FriedmanKendallTest, TiesInsideACase)
{
    // A fully tied case adds (k + 1) / 2 to every field and k^3 - k to the tie sum: with cases
    // (1, 2, 3), (1, 2, 3) and (5, 5, 5), R = (4, 6, 8), N = 3, T = 24, C = 1 - 24 / 72, and
    // Q = (12 / 36 * 116 - 36) / C = 4.
    RelatedRun tied(ContinuousFields(3), {{1, 2, 3}, {1, 2, 3}, {5, 5, 5}});
    EXPECT_NEAR(Number(tied.RunOne("RFriedmansTwoWayByRanks", Names(3)), "StatisticsResult/TestStatistic"), 4.0,
                1e-12);

    // Values closer than the tie rule's tolerance are one tie.
    RelatedRun near(ContinuousFields(3), {{1, 2, 3}, {1, 2, 3}, {5, 5 + 1e-15, 5}});
    EXPECT_NEAR(Number(near.RunOne("RFriedmansTwoWayByRanks", Names(3)), "StatisticsResult/TestStatistic"), 4.0,
                1e-12);

    // Every case fully tied: C = 0, Q is 0 and the significance 1.
    RelatedRun allTied(ContinuousFields(3), {{2, 2, 2}, {7, 7, 7}});
    const XMLElement& degenerate = allTied.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_EQ(Number(degenerate, "StatisticsResult/TestStatistic"), 0.0);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/KendallsW"), 0.0);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
}

TEST(FriedmanKendallTest, KendallsWExtremes)
{
    // Perfect agreement: four judges rank three objects alike, R = (4, 8, 12), Q = 8, W = 1.
    RelatedRun agree(ContinuousFields(3), {{1, 2, 3}, {4, 5, 6}, {0, 10, 20}, {-3, -2, -1}});
    const XMLElement& perfect = agree.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_NEAR(Number(perfect, "StatisticsResult/TestStatistic"), 8.0, 1e-12);
    EXPECT_NEAR(Number(perfect, "StatisticsResult/KendallsW"), 1.0, 1e-12);
    EXPECT_EQ(*perfect.GetAttribute("decision"), "reject");

    // Equal rank sums: no agreement at all.
    RelatedRun none(ContinuousFields(3), {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}});
    const XMLElement& zero = none.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_EQ(Number(zero, "StatisticsResult/TestStatistic"), 0.0);
    EXPECT_EQ(Number(zero, "StatisticsResult/KendallsW"), 0.0);
}

TEST(FriedmanKendallTest, WithinCaseRanksMatchMidRanks)
{
    WithinCaseRanks ranks;
    ranks.Rank({3.0, 1.0, 3.0, 2.0, 3.0});
    EXPECT_EQ(ranks.Ranks(), (std::vector<double>{4.0, 1.0, 4.0, 2.0, 4.0}));
    EXPECT_EQ(ranks.TieTerm(), 24.0);
    // More values than the insertion sort handles take the general sort.
    std::vector<double> many;
    for (int i = 20; i > 0; --i)
        many.push_back(i / 2);  // 10, 9, 9, 8, 8, ... 0
    ranks.Rank(many);
    EXPECT_EQ(ranks.Rank(0), 20.0);
    EXPECT_EQ(ranks.Rank(1), 18.5);
    EXPECT_EQ(ranks.Rank(19), 1.0);
    EXPECT_EQ(ranks.TieTerm(), 9.0 * 6.0);
}

struct ErrorCase {
    const char* name;
    const char* key;
    std::vector<std::string> fields;
    const char* comparison;
    std::vector<std::string> messages;
};

TEST(FriedmanKendallTest, ErrorsAndWarnings)
{
    const ErrorCase cases[] = {
        {"one field", "RFriedmansTwoWayByRanks", {"x0"}, "none", {"221809 error"}},
        {"one field, Kendall", "RKendallsCoefficient", {"x0"}, "none", {"221909 error"}},
        {"no fields", "RFriedmansTwoWayByRanks", {}, "none", {"221811 error"}},
        {"unknown field", "RKendallsCoefficient", {"x0", "nope"}, "none", {"221903 error nope"}},
        {"categorical field", "RFriedmansTwoWayByRanks", {"x0", "g"}, "none", {"221804 error 3"}},
        {"bad comparison", "RFriedmansTwoWayByRanks", {"x0", "x1"}, "all", {"221801 error all"}},
        {"pairwise on two fields", "RFriedmansTwoWayByRanks", {"x0", "x1"}, "pairWise", {"221815 warning"}},
        {"stepwise on two fields", "RFriedmansTwoWayByRanks", {"x0", "x1"}, "stepWise", {"221816 warning"}},
        {"pairwise on two fields, Kendall", "RKendallsCoefficient", {"x0", "x1"}, "pairWise", {"221915 warning"}},
        {"stepwise on two fields, Kendall", "RKendallsCoefficient", {"x0", "x1"}, "stepWise", {"221916 warning"}},
    };
    for (const ErrorCase& item : cases) {
        SCOPED_TRACE(item.name);
        auto fields = ContinuousFields(3);
        fields.push_back(fixtures::Numeric("g", 2));
        RelatedRun run(std::move(fields), {{1, 2, 3, 0}, {2, 1, 3, 1}});
        const XMLElement& result = run.RunOne(item.key, item.fields, Comparison(item.comparison));
        EXPECT_EQ(Messages(result), item.messages);
        const bool failed = item.messages.front().find("error") != std::string::npos;
        EXPECT_EQ(*result.GetAttribute("decision"), failed ? "unknown" : "retain");
        EXPECT_EQ(Table(result, "StatisticsResult") == nullptr, failed);
        EXPECT_EQ(Table(result, "PairwiseResult"), nullptr);
        EXPECT_EQ(Table(result, "StepwiseResult"), nullptr);
    }
}

TEST(FriedmanKendallTest, NoCompleteCaseIsAnError)
{
    RelatedRun run(ContinuousFields(3), {{1, fixtures::kSysmis, 3}, {fixtures::kSysmis, 1, 3}});
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Messages(result), std::vector<std::string>{"220003 error"});
}

}  // namespace
