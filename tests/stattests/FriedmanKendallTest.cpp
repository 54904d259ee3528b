// Friedman's test and Kendall's W: the statistic by hand on small tables, ties inside a case,
// weights, the per-field tables, and the errors and warnings of both entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "RelatedFieldsFixture.h"
#include "stattests/WithinCaseRanks.h"

namespace {

using k_related::Comparison;
using k_related::ContinuousFields;
using k_related::Messages;
using k_related::Names;
using k_related::Number;
using k_related::FieldsRun;
using k_related::Rows;
using k_related::Table;
using k_related::Value;

// Cases (1, 2, 3) twice and (2, 1, 3) once: R = (4, 5, 9), N = 3,
// Q = 12 / 36 * 122 - 36 = 4.667 with 2 degrees of freedom; W = Q / 6.
const std::vector<std::vector<double>> kSmallTable = {{1, 2, 3}, {1, 2, 3}, {2, 1, 3}};

TEST(FriedmanKendallTest, StatisticByHand)
{
    FieldsRun friedman(ContinuousFields(3), kSmallTable);
    const XMLElement& f = friedman.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Value(f, "Condition/ConditionKey"), "R_FriedmansTwoWayByRanks_1");
    EXPECT_EQ(Value(f, "Condition/%0"), "0;1;2");
    EXPECT_EQ(Number(f, "StatisticsResult/TotalN"), 3.0);
    EXPECT_NEAR(Number(f, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
    EXPECT_EQ(Value(f, "StatisticsResult/DegreeOfFreedom"), "2");
    EXPECT_NEAR(Number(f, "StatisticsResult/AsymptoticSig2Tailed"), std::exp(-7.0 / 3.0), 1e-12);
    EXPECT_EQ(*f.GetAttribute("decision"), "retain");
    EXPECT_EQ(Table(f, "PairwiseResult"), nullptr);

    FieldsRun kendall(ContinuousFields(3), kSmallTable);
    const XMLElement& w = kendall.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_EQ(*w.GetAttribute("name"), "RKendallsCoefficient");
    EXPECT_EQ(Value(w, "Condition/ConditionKey"), "R_KendallsCoefficient_1");
    EXPECT_NEAR(Number(w, "StatisticsResult/KendallsW"), 14.0 / 18.0, 1e-12);
    EXPECT_NEAR(Number(w, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
}

TEST(FriedmanKendallTest, VariableInformationPerField)
{
    FieldsRun run(ContinuousFields(3), kSmallTable);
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
    FieldsRun run(ContinuousFields(3), {{1, 2, 3, 2.7}, {2, 1, 3, 1}, {3, 1, 2, 0.5}}, true);
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Number(result, "StatisticsResult/TotalN"), 3.0);
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 14.0 / 3.0, 1e-12);
}

TEST(FriedmanKendallTest, TiesInsideACase)
{
    // A fully tied case adds (k + 1) / 2 to every field and k^3 - k to the tie sum: with cases
    // (1, 2, 3), (1, 2, 3) and (5, 5, 5), R = (4, 6, 8), N = 3, T = 24, C = 1 - 24 / 72, and
    // Q = (12 / 36 * 116 - 36) / C = 4.
    FieldsRun tied(ContinuousFields(3), {{1, 2, 3}, {1, 2, 3}, {5, 5, 5}});
    EXPECT_NEAR(Number(tied.RunOne("RFriedmansTwoWayByRanks", Names(3)), "StatisticsResult/TestStatistic"), 4.0,
                1e-12);

    // Values closer than the tie rule's tolerance are one tie.
    FieldsRun near(ContinuousFields(3), {{1, 2, 3}, {1, 2, 3}, {5, 5 + 1e-15, 5}});
    EXPECT_NEAR(Number(near.RunOne("RFriedmansTwoWayByRanks", Names(3)), "StatisticsResult/TestStatistic"), 4.0,
                1e-12);

    // Every case fully tied: C = 0, Q is 0 and the significance 1.
    FieldsRun allTied(ContinuousFields(3), {{2, 2, 2}, {7, 7, 7}});
    const XMLElement& degenerate = allTied.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_EQ(Number(degenerate, "StatisticsResult/TestStatistic"), 0.0);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/KendallsW"), 0.0);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
}

TEST(FriedmanKendallTest, KendallsWExtremes)
{
    // Perfect agreement: four judges rank three objects alike, R = (4, 8, 12), Q = 8, W = 1.
    FieldsRun agree(ContinuousFields(3), {{1, 2, 3}, {4, 5, 6}, {0, 10, 20}, {-3, -2, -1}});
    const XMLElement& perfect = agree.RunOne("RKendallsCoefficient", Names(3));
    EXPECT_NEAR(Number(perfect, "StatisticsResult/TestStatistic"), 8.0, 1e-12);
    EXPECT_NEAR(Number(perfect, "StatisticsResult/KendallsW"), 1.0, 1e-12);
    EXPECT_EQ(*perfect.GetAttribute("decision"), "reject");

    // Equal rank sums: no agreement at all.
    FieldsRun none(ContinuousFields(3), {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}});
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

// Two values take their own path; it must rank as the general walk does, ties judged by the
// shared rule (relative tolerance), either order.
TEST(FriedmanKendallTest, WithinCaseRanksOfTwoValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, b;
        double rankA, rankB, tieTerm;
    };
    const Case cases[] = {
        {1.0, 2.0, 1.0, 2.0, 0.0},        {2.0, 1.0, 2.0, 1.0, 0.0},
        {3.0, 3.0, 1.5, 1.5, 6.0},        {-0.0, 0.0, 1.5, 1.5, 6.0},
        {1.0, 1.0 + 1e-15, 1.5, 1.5, 6.0}, {1.0 + 1e-13, 1.0, 2.0, 1.0, 0.0},
        {inf, inf, 1.5, 1.5, 6.0},        {-inf, 5.0, 1.0, 2.0, 0.0},
    };
    WithinCaseRanks ranks;
    for (const Case& c : cases) {
        ranks.Rank({c.a, c.b});
        EXPECT_EQ(ranks.Ranks(), (std::vector<double>{c.rankA, c.rankB})) << c.a << " " << c.b;
        EXPECT_EQ(ranks.TieTerm(), c.tieTerm) << c.a << " " << c.b;
        // The general walk, given a third value beyond the pair, ranks the pair the same way.
        const bool thirdBelow = c.a == inf || c.b == inf;
        const double shift = thirdBelow ? 1.0 : 0.0;
        ranks.Rank({c.a, c.b, thirdBelow ? -inf : inf});
        EXPECT_EQ(ranks.Rank(0), c.rankA + shift) << c.a << " " << c.b;
        EXPECT_EQ(ranks.Rank(1), c.rankB + shift) << c.a << " " << c.b;
        EXPECT_EQ(ranks.TieTerm(), c.tieTerm) << c.a << " " << c.b;
    }
}

// p = 2 P(Z > |z|) written out with the complementary error function.
double TwoSided(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

std::vector<double> Cells(const std::string& row)
{
    std::vector<double> cells;
    std::size_t start = 0;
    for (std::size_t end; (end = row.find(';', start)) != std::string::npos; start = end + 1)
        cells.push_back(std::stod(row.substr(start, end - start)));
    cells.push_back(std::stod(row.substr(start)));
    return cells;
}

TEST(FriedmanKendallTest, PairwiseComparisonsOfMeanRanks)
{
    // Mean ranks (4/3, 5/3, 3), N = 3, k = 3: SE = sqrt(k (k + 1) / (6 N)) = sqrt(2/3) for every
    // pair, no tie correction; Bonferroni over 3 pairs, capped at 1.
    FieldsRun run(ContinuousFields(3), kSmallTable);
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3), Comparison("pairWise"));
    EXPECT_EQ(k_related::TableRows(result, "PairwiseResult", "PairwiseInfo"),
              (std::vector<std::string>{"0;1;2", "1.33333333333333;1.66666666666667;3"}));
    const std::vector<std::string> rows = k_related::TableRows(result, "PairwiseResult", "Content");
    ASSERT_EQ(rows.size(), 3u);
    const double se = std::sqrt(2.0 / 3.0);
    const double differences[] = {-1.0 / 3.0, -5.0 / 3.0, -4.0 / 3.0};
    const double pairs[][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        const std::vector<double> cells = Cells(rows[i]);
        ASSERT_EQ(cells.size(), 7u);
        EXPECT_EQ(cells[0], pairs[i][0]);
        EXPECT_EQ(cells[1], pairs[i][1]);
        EXPECT_NEAR(cells[2], differences[i], 1e-14);
        EXPECT_NEAR(cells[3], se, 1e-14);
        EXPECT_NEAR(cells[4], differences[i] / se, 1e-14);
        EXPECT_NEAR(cells[5], TwoSided(differences[i] / se), 1e-14);
        EXPECT_NEAR(cells[6], std::min(1.0, 3.0 * TwoSided(differences[i] / se)), 1e-14);
    }
    EXPECT_EQ(Cells(rows[0])[6], 1.0);  // 3 p = 2.05 written as 1
}

TEST(FriedmanKendallTest, StepwiseSubsetShrinksToOneField)
{
    // Field 0 is always lowest; fields 1 and 2 swap places half of the time: mean ranks
    // (1, 2.5, 2.5). With K = 3 both candidates are judged on p itself: [0,1] (Q = 20) is
    // rejected and shrinks to field 0 alone, [1,2] (Q = 0) is homogeneous.
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back({1, 2, 3});
        rows.push_back({1, 3, 2});
    }
    for (const char* key : {"RFriedmansTwoWayByRanks", "RKendallsCoefficient"}) {
        SCOPED_TRACE(key);
        FieldsRun run(ContinuousFields(3), rows);
        const XMLElement& result = run.RunOne(key, Names(3), Comparison("stepWise"));
        EXPECT_EQ(k_related::TableRows(result, "StepwiseResult", "StepwiseInfo"),
                  (std::vector<std::string>{"0;1;2", "1;2.5;2.5"}));
        EXPECT_EQ(k_related::TableRows(result, "StepwiseResult", "Content"),
                  (std::vector<std::string>{"0;0;__MISSING__;;;__MISSING__;__MISSING__", "1;2;0;;;1;1"}));
        EXPECT_EQ(Messages(result), std::vector<std::string>{"220013 warning"});
        const XMLElement* messages = Table(result, "WarningMessages");
        ASSERT_NE(messages, nullptr);
        EXPECT_EQ(Value(*messages->GetChildren().front(), "group"), "0;0");
        // The messages close the result of a successful test.
        EXPECT_EQ(*result.GetChildren().back()->GetAttribute("name"), "WarningMessages");
        EXPECT_EQ(Table(result, "PairwiseResult"), nullptr);
    }
}

TEST(FriedmanKendallTest, StepwiseAdjustsSmallSubsets)
{
    // Four fields, every case ranks them alike apart from field pairs (0,1) and (2,3) swapping:
    // the candidates [0,2] and [1,3] hold three of four fields (adjusted p = p), and their
    // rejection leaves [0,1] and [2,3], adjusted 1 - (1 - p)^2 with p = 1 (Q = 0).
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back({1, 2, 3, 4});
        rows.push_back({2, 1, 4, 3});
    }
    FieldsRun run(ContinuousFields(4), rows);
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(4), Comparison("stepWise"));
    EXPECT_EQ(k_related::TableRows(result, "StepwiseResult", "Content"),
              (std::vector<std::string>{"0;1;0;;;1;1", "2;3;0;;;1;1"}));
    EXPECT_TRUE(Messages(result).empty());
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
        FieldsRun run(std::move(fields), {{1, 2, 3, 0}, {2, 1, 3, 1}});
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
    FieldsRun run(ContinuousFields(3), {{1, fixtures::kSysmis, 3}, {fixtures::kSysmis, 1, 3}});
    const XMLElement& result = run.RunOne("RFriedmansTwoWayByRanks", Names(3));
    EXPECT_EQ(Messages(result), std::vector<std::string>{"220003 error"});
}

}  // namespace
