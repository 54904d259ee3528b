/*
 * Checks the marginal homogeneity test on square tables of paired categories. RunTable turns a
 * count matrix into one unit-weight record per count, in numeric fields p and q or string fields s
 * and t, and runs the test. The cases cover scores from numeric values and from text order, a
 * table with nothing off the diagonal, weighted counts beyond 32 bits, and the settings the test
 * refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stattests/RelatedFixture.h"

namespace {

using related::Entry;
using related::Messages;
using related::Number;
using related::RelatedRun;
using related::Value;

using Counts = std::vector<std::vector<int>>;

// One record per count of the table; numeric fields p, q (values 1..3) or string fields s, t.
const XMLElement& RunTable(RelatedRun& run, const Counts& counts, bool strings)
{
    // Cell (i, j) adds counts[i][j] records whose two fields take the categories i and j.
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (std::size_t j = 0; j < counts[i].size(); ++j)
            for (int k = 0; k < counts[i][j]; ++k) {
                // For the string fields the pair goes in the last two arguments; for the numeric
                // fields, in the two after the weight of 1.
                const auto a = static_cast<double>(i), b = static_cast<double>(j);
                if (strings)
                    run.Add(0, 0, 1, 0, 0, a, b);
                else
                    run.Add(0, 0, 1, a, b);
            }
    return run.RunOne("RMarginalHomogeneity", strings ? Entry({"s", "t"}) : Entry({"p", "q"}));
}

// 22 records in all; the off-diagonal counts are 2 and 0 above row 1, 3 in row 2, and 1 below the
// diagonal in rows 2 and 3.
const Counts kTable = {{5, 2, 0}, {1, 5, 3}, {0, 1, 5}};

TEST(MargHomoTest, NumericCategoriesScoredByTheirValues)
{
    // Scores 1, 2, 3: S = 2x1 + 1x2 + 3x2 + 1x3 = 13, E = 14.5, V = 1.75.
    RelatedRun run;
    const XMLElement& r = RunTable(run, kTable, false);
    EXPECT_TRUE(Messages(r).empty());
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "AllDistinctValuesUsed_R_MarginalHomogeneity_2");
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "22");
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 13);
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardError"), std::sqrt(1.75), 1e-14);  // the document keeps 15 digits
    const double z = -1.5 / std::sqrt(1.75);
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), z, 1e-14);  // the document keeps 15 digits
    EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), std::erfc(-z / std::sqrt(2.0)), 1e-14);  // the document keeps 15 digits
    const XMLElement* content = related::Table(*related::Table(r, "CategoryFieldsComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(related::Rows(*content), (std::vector<std::string>{"5;2;0", "1;5;3", "0;1;5"}));
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowNames"), "4");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/ColumnNames"), "5");
}

TEST(MargHomoTest, TextCategoriesScoredByPosition)
{
    // Scores 0, 1, 2 from the category order: S = 1 + 3 + 2 = 6, E = 7.5, V = 1.75. Scored 0 each,
    // as text categories once were, the test could only ever report z = 0.
    RelatedRun run(false, {"low", "mid", "high"});
    const XMLElement& r = RunTable(run, kTable, true);
    EXPECT_EQ(Number(r, "StatisticsResult/TestStatistic"), 6);
    EXPECT_NEAR(Number(r, "StatisticsResult/StandardTestStatistic"), -1.5 / std::sqrt(1.75), 1e-14);  // the document keeps 15 digits
}

TEST(MargHomoTest, DiagonalOnlyTableRetains)
{
    // With no off-diagonal counts the variance is zero, and the result must show SE 0, z 0 and p 1
    // and retain instead of failing.
    RelatedRun run;
    const XMLElement& r = RunTable(run, {{4, 0, 0}, {0, 2, 0}, {0, 0, 1}}, false);
    EXPECT_EQ(Value(r, "StatisticsResult/StandardError"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/StandardTestStatistic"), "0");
    EXPECT_EQ(Value(r, "StatisticsResult/AsymptoticSig2Tailed"), "1");
    EXPECT_EQ(*r.GetAttribute("decision"), "retain");
}

TEST(MargHomoTest, WeightedCountsHold64Bits)
{
    RelatedRun run(true);
    // The two weights of 2147483647 at cell (0, 1) add up to 4294967294, past 32 bits. The weight
    // 3.9 counts as 3, so TotalN = 4294967294 + 3.
    run.Add(0, 0, 2147483647.0, 0, 1);
    run.Add(0, 0, 2147483647.0, 0, 1);
    run.Add(0, 0, 3.9, 1, 0);
    const XMLElement& r = run.RunOne("RMarginalHomogeneity", Entry({"p", "q"}));
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "4294967297");
    const XMLElement* content = related::Table(*related::Table(r, "CategoryFieldsComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(related::Rows(*content)[0], "0;4294967294;0");
}

TEST(MargHomoTest, Errors)
{
    struct Case {
        MCSettings entry;
        std::string message;
    };
    // The cases cover three fields, an unknown field, no fields at all and unusable field pairs.
    // Each must give exactly the one listed message.
    const Case cases[] = {
        {Entry({"p", "q", "s"}), "221711 error"},
        {Entry({"p", "a"}), "221710 error 0"},
        {Entry({"p", "s"}), "221709 error 6"},
        {Entry({"p", "nope"}), "221703 error nope"},
        {MCSettings(), "221703 error"},
    };
    for (const Case& c : cases) {
        RelatedRun run;
        // A single valid record means only the settings decide each failure.
        run.Add(0, 0, 1, 0, 1);
        const XMLElement& r = run.RunOne("RMarginalHomogeneity", c.entry);
        EXPECT_EQ(Messages(r), (std::vector<std::string>{c.message}));
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
    }
}

}  // namespace
