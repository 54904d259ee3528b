/*
 * Checks the McNemar test on 2x2 tables of paired categories. The cases cover the
 * continuity-corrected chi-square, the exact significance where it is shown, and which category
 * counts as the success: the first record's or one from a categories list. They also cover
 * truncated weights beyond 32 bits and the refused settings. Table and AddCell build the records
 * cell by cell, and each result is read back by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algcore/MCDistFun.h"
#include "stattests/RelatedFixture.h"

namespace {

using related::Entry;
using related::Messages;
using related::Number;
using related::RelatedRun;
using related::Value;

// Settings naming the string fields s and t, shared by most tests.
const MCSettings kStrings = Entry({"s", "t"});

// Adds `count` records with categories (s, t) of the string fields ("no" 0, "yes" 1).
void AddCell(RelatedRun& run, int count, double s, double t, double w = 1.0)
{
    // The fifth and sixth arguments carry the pair of string categories; the third is the weight.
    for (int k = 0; k < count; ++k) run.Add(0, 0, w, 0, 0, s, t);
}

// The table [[a, b], [c, d]] with "yes" (the first record's category) as success.
RelatedRun Table(int a, int b, int c, int d)
{
    // Cell order: a is (yes, yes), b is (yes, no), c is (no, yes) and d is (no, no). The first
    // record is "yes", so "yes" is the success.
    RelatedRun run;
    AddCell(run, a, 1, 1);
    AddCell(run, b, 1, 0);
    AddCell(run, c, 0, 1);
    AddCell(run, d, 0, 0);
    return run;
}

TEST(McNemarTest, ContinuityCorrectedChiSquareAndExactSignificance)
{
    struct Case {
        int a, b, c, d;
        double chiSquare;
        bool exact;
        double pExact;
    };
    // Only the first two cases show an exact significance, with 10 and 0 discordant pairs. With 26
    // discordant pairs there is none. The last case gives (|6 - 20| - 1)^2 / 26 = 169/26.
    const Case cases[] = {
        {10, 3, 7, 10, 0.9, true, 0.34375},  // (|7 - 3| - 1)^2 / 10; 2 P(X <= 3), X ~ Bin(10, 1/2)
        {5, 0, 0, 5, 0.0, true, 1.0},         // no discordant pairs
        {1, 13, 13, 1, 0.0, false, 0.0},     // b = c: chi-square 0; n = 26 has no exact significance
        {2, 20, 6, 2, 13.0 * 13.0 / 26, false, 0.0},
    };
    for (const Case& c : cases) {
        RelatedRun run = Table(c.a, c.b, c.c, c.d);
        const XMLElement& r = run.RunOne("RMcNemar", kStrings);
        SCOPED_TRACE(::testing::Message() << "b " << c.b << " c " << c.c);
        EXPECT_EQ(Value(r, "Condition/ConditionKey"), "AllDistinctValuesUsed_R_McNemar_2");
        EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), std::to_string(c.a + c.b + c.c + c.d));
        EXPECT_EQ(Value(r, "StatisticsResult/DegreeOfFreedom"), "1");
        EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), c.chiSquare, 1e-15);
        // The expected significance is the upper chi-square tail with 1 degree of freedom.
        const double p = MCDistFun::UpperChi(c.chiSquare, 1.0);
        EXPECT_NEAR(Number(r, "StatisticsResult/AsymptoticSig2Tailed"), p, 1e-15);
        // A case with an exact significance carries a help message. Any other case carries none.
        EXPECT_EQ(Messages(r), c.exact ? std::vector<std::string>{"221612 helpMessage"} : std::vector<std::string>{});
        if (c.exact) {
            EXPECT_NEAR(Number(r, "StatisticsResult/ExactSig2Tailed"), c.pExact, 1e-15);
        } else {
            EXPECT_EQ(Value(r, "StatisticsResult/ExactSig2Tailed"), "<absent>");
        }
        // The decision follows the asymptotic significance even when the exact one is shown.
        EXPECT_EQ(*r.GetAttribute("decision"), p < 0.05 ? "reject" : "retain");
        const XMLElement* content = related::Table(*related::Table(r, "CategoryFieldsComparison"), "Content");
        ASSERT_NE(content, nullptr);
        // The Content rows are "a;b" and "c;d".
        EXPECT_EQ(related::Rows(*content),
                  (std::vector<std::string>{std::to_string(c.a) + ";" + std::to_string(c.b),
                                            std::to_string(c.c) + ";" + std::to_string(c.d)}));
    }
}

TEST(McNemarTest, TheFirstRecordNamesTheSuccess)
{
    // The same records in another order: "no" first makes "no" the success, so b and c swap.
    RelatedRun run;
    // The first record is (no, no), so "no" becomes the success. Then a = 1, b = (no, yes) = 6, c
    // = (yes, no) = 2 and d = 0.
    AddCell(run, 1, 0, 0);
    AddCell(run, 2, 1, 0);
    AddCell(run, 6, 0, 1);
    const XMLElement& r = run.RunOne("RMcNemar", kStrings);
    const XMLElement* content = related::Table(*related::Table(r, "CategoryFieldsComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(related::Rows(*content), (std::vector<std::string>{"1;6", "2;0"}));
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowNames"), "6");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/ColumnNames"), "7");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowSuccessList"), "");
}

TEST(McNemarTest, WeightsAreTruncated)
{
    RelatedRun run(true);
    // Weights are truncated: 1.9 counts as 1 and 3.5 as 3. The two 2147483647s make c =
    // 4294967294, so TotalN = 1 + 3 + 4294967294.
    AddCell(run, 1, 1, 1, 1.9);
    AddCell(run, 1, 1, 0, 3.5);
    AddCell(run, 1, 0, 1, 2147483647.0);
    AddCell(run, 1, 0, 1, 2147483647.0);
    const XMLElement& r = run.RunOne("RMcNemar", kStrings);
    EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "4294967298");
    const double excess = 4294967294.0 - 3.0 - 1.0;
    // The statistic is (|c - b| - 1)^2 / (b + c). At this magnitude a tolerance of 1e-5 allows for
    // rounding.
    EXPECT_NEAR(Number(r, "StatisticsResult/TestStatistic"), excess * excess / 4294967297.0, 1e-5);
}

TEST(McNemarTest, ListedSuccessCategories)
{
    // Numeric fields with categories 1, 2, 3: 2 is the success; 9 is no category of either.
    RelatedRun run;
    const double p[] = {1, 1, 0, 2, 2};
    const double q[] = {1, 0, 1, 1, 1};
    for (int k = 0; k < 5; ++k) run.Add(0, 0, 1, p[k], q[k]);
    MCSettings entry = Entry({"p", "q"});
    // Only "2" and "9" are listed, so the success comes from the list and not from the first
    // record.
    entry.AddSetting("classFormation", "categoriesList");
    entry.AddSetting("categoriesList", std::vector<std::string>{"2", "9"});
    const XMLElement& r = run.RunOne("RMcNemar", entry);
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "CategoryListsAreSpecified_R_McNemar_2");
    // Records (2,2) (2,1) (1,2) (3,2) (3,2) as values: a = 1, b = 1, c = 3, d = 0.
    const XMLElement* comparison = related::Table(r, "CategoryFieldsComparison");
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(related::Rows(*related::Table(*comparison, "Content")), (std::vector<std::string>{"1;1", "3;0"}));
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowSuccessList"), "1;-1");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowFailList"), "0;2");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/RowValsNotInTheCategoreis/0"), "9");
    EXPECT_EQ(Value(r, "CategoryFieldsComparison/ColValsNotInTheCategoreis/0"), "9");
}

TEST(McNemarTest, Errors)
{
    struct Case {
        MCSettings entry;
        std::string message;
    };
    // Both settings ask for a categories list, but one gives no list and the other lists a
    // category absent from both fields. They fail with the same code.
    MCSettings noList = Entry({"p", "q"});
    noList.AddSetting("classFormation", "categoriesList");
    MCSettings unmatched = Entry({"s", "t"});
    unmatched.AddSetting("classFormation", "categoriesList");
    unmatched.AddSetting("categoriesList", std::vector<std::string>{"maybe"});
    const Case cases[] = {
        {Entry({"p", "q"}), "221609 error"},  // three categories and no list
        {Entry({"s", "t", "p"}), "221614 error"},
        {Entry({"a", "t"}), "221613 error 0"},
        {Entry({"p", "t"}), "221613 error 7"},  // a numeric and a string field
        {noList, "221611 error"},
        {unmatched, "221611 error"},
        {MCSettings(), "221603 error"},
    };
    for (const Case& c : cases) {
        RelatedRun run;
        // One record filling all four fields, so only the settings decide each failure.
        run.Add(0, 0, 1, 0, 1, 0, 1);
        const XMLElement& r = run.RunOne("RMcNemar", c.entry);
        EXPECT_EQ(Messages(r), (std::vector<std::string>{c.message}));
        EXPECT_EQ(*r.GetAttribute("decision"), "unknown");
        // A refused run carries no TotalN at all.
        EXPECT_EQ(Value(r, "StatisticsResult/TotalN"), "<absent>");
    }
}

TEST(McNemarTest, OneValueSharedByBothFieldsIsNoComparison)
{
    // Both string fields hold only "no". This fails with the same code as three numeric categories
    // with no list.
    RelatedRun run(false, {"no"});
    run.Add(0, 0, 1, 0, 0, 0, 0);
    const XMLElement& r = run.RunOne("RMcNemar", kStrings);
    EXPECT_EQ(Messages(r), (std::vector<std::string>{"221609 error"}));
}

}  // namespace
