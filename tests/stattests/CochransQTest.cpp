// Cochran's Q: the statistic by hand, the truncated percentages, how successes are chosen (the
// first record, or the user's list), weights, and the errors of the fields' categories.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RelatedFieldsFixture.h"

namespace {

using k_related::Messages;
using k_related::Number;
using k_related::FieldsRun;
using k_related::Rows;
using k_related::Table;
using k_related::TableRows;
using k_related::Value;

// Three fields with categories 1 and 2 (codes 0 and 1).
std::vector<std::unique_ptr<IMCVariable>> Dichotomous(std::size_t count = 3)
{
    std::vector<std::unique_ptr<IMCVariable>> fields;
    for (std::size_t i = 0; i < count; ++i)
        fields.push_back(fixtures::Numeric("b" + std::to_string(i), 2));
    return fields;
}

const std::vector<std::string> kFields = {"b0", "b1", "b2"};

// Six cases over codes (success = code 1, fixed by the first record):
//   (1,1,1) (1,1,0) (1,0,0) (1,0,0) (0,0,0) (1,1,0)
// C = (5, 3, 1), T = 9, sum R^2 = 9 + 4 + 1 + 1 + 0 + 4 = 19, N = 6,
// Q = 2 (3 * 35 - 81) / (27 - 19) = 6, df 2, p = exp(-3).
const std::vector<std::vector<double>> kCases = {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}};

TEST(CochransQTest, StatisticByHand)
{
    FieldsRun run(Dichotomous(), kCases);
    const XMLElement& result = run.RunOne("RCochransQ", kFields);
    EXPECT_EQ(Value(result, "Condition/ConditionKey"), "DefaultAllDistinctValuesUsed_R_CochransQ_1");
    EXPECT_EQ(Value(result, "Condition/%0"), "0;1;2");
    EXPECT_EQ(Value(result, "StatisticsResult/TotalN"), "6");
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 6.0, 1e-12);
    EXPECT_EQ(Value(result, "StatisticsResult/DegreeOfFreedom"), "2");
    EXPECT_NEAR(Number(result, "StatisticsResult/AsymptoticSig2Tailed"), std::exp(-3.0), 1e-14);
    EXPECT_EQ(*result.GetAttribute("decision"), "reject");
}

TEST(CochransQTest, PercentagesAreTruncated)
{
    // Successes (code 1) in 5/6, 3/6 and 1/6 of the cases: 83.3 -> 83, 16.6 -> 16.
    FieldsRun run(Dichotomous(), kCases);
    const XMLElement& result = run.RunOne("RCochransQ", kFields);
    const XMLElement* content = Table(*Table(result, "TwoClassComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(Value(*content, "RowNames"), "<absent>");
    EXPECT_EQ(Rows(*content), (std::vector<std::string>{"17;83", "50;50", "84;16"}));

    // Successes in 1/3 of the cases give 33 and 67, in 2/3 of them 66 and 34.
    FieldsRun third(Dichotomous(), {{1, 0, 0}, {0, 1, 1}, {0, 1, 1}});
    EXPECT_EQ(TableRows(third.RunOne("RCochransQ", kFields), "TwoClassComparison", "Content"),
              (std::vector<std::string>{"67;33", "34;66", "34;66"}));
}

TEST(CochransQTest, SuccessFromTheFirstRecord)
{
    // The first record holds code 0 in the first field: code 0 is the success everywhere, Q is
    // unchanged and the percentages list the success (code 0) first.
    std::vector<std::vector<double>> flipped = {{0, 0, 0}};
    for (const auto& row : kCases)
        flipped.push_back(row);
    flipped.erase(flipped.begin() + 5);  // the (0,0,0) case moved to the front
    FieldsRun run(Dichotomous(), flipped);
    const XMLElement& result = run.RunOne("RCochransQ", kFields);
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 6.0, 1e-12);
    EXPECT_EQ(TableRows(result, "TwoClassComparison", "Content"),
              (std::vector<std::string>{"16;84", "50;50", "83;17"}));
}

TEST(CochransQTest, ListedSuccesses)
{
    // Category value 2 is code 1, as the first record would choose.
    MCSettings byValue;
    byValue.AddSetting("successCategoryList", std::vector<std::string>{"2"});
    FieldsRun run(Dichotomous(), kCases);
    const XMLElement& result = run.RunOne("RCochransQ", kFields, byValue);
    EXPECT_EQ(Value(result, "Condition/ConditionKey"), "CategoryListsAreSpecified_R_CochransQ_1");
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 6.0, 1e-12);

    // Text categories are matched by text.
    std::vector<std::unique_ptr<IMCVariable>> texts;
    for (const char* name : {"b0", "b1", "b2"})
        texts.push_back(fixtures::Strings(name, {"no", "yes"}));
    MCSettings byText;
    byText.AddSetting("successCategoryList", std::vector<std::string>{"yes"});
    FieldsRun textRun(std::move(texts), kCases);
    EXPECT_NEAR(Number(textRun.RunOne("RCochransQ", kFields, byText), "StatisticsResult/TestStatistic"), 6.0, 1e-12);

    MCSettings nothing;
    nothing.AddSetting("successCategoryList", std::vector<std::string>{"7"});
    FieldsRun none(Dichotomous(), kCases);
    EXPECT_EQ(Messages(none.RunOne("RCochransQ", kFields, nothing)), std::vector<std::string>{"221210 error"});
}

TEST(CochransQTest, WeightsAndDegenerateCases)
{
    // Weights 2.9 and 1.2 count 2 and 1: the same as listing the records.
    std::vector<std::vector<double>> weighted = {{1, 1, 1, 1}, {1, 1, 0, 2.9}, {1, 0, 0, 2}, {0, 0, 0, 1.2}};
    FieldsRun run(Dichotomous(), weighted, true);
    const XMLElement& result = run.RunOne("RCochransQ", kFields);
    EXPECT_EQ(Value(result, "StatisticsResult/TotalN"), "6");
    EXPECT_NEAR(Number(result, "StatisticsResult/TestStatistic"), 6.0, 1e-12);

    // Every case all successes or all failures: k T = sum R^2, so Q = 0 and p = 1.
    FieldsRun flat(Dichotomous(), {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}});
    const XMLElement& degenerate = flat.RunOne("RCochransQ", kFields);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/TestStatistic"), 0.0);
    EXPECT_EQ(Number(degenerate, "StatisticsResult/AsymptoticSig2Tailed"), 1.0);
}

TEST(CochransQTest, PairwiseComparisonsNameTheFields)
{
    // The fields in the order b2, b0, b1 (indices 2, 0, 1): C = (1, 5, 3), N = 6,
    // k T - sum R^2 = 8, so SE = sqrt(2 * 8 / (36 * 6)) for every pair; Bonferroni over 3 pairs.
    MCSettings entry;
    entry.AddSetting("typeOfMultipleComparison", "pairWise");
    FieldsRun run(Dichotomous(), kCases);
    const XMLElement& result = run.RunOne("RCochransQ", {"b2", "b0", "b1"}, entry);
    const XMLElement* info = Table(*Table(result, "PairwiseResult"), "PairwiseInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Rows(*info), (std::vector<std::string>{"2;0;1", "1;5;3"}));
    const std::vector<std::string> rows = TableRows(result, "PairwiseResult", "Content");
    ASSERT_EQ(rows.size(), 3u);
    const double se = std::sqrt(16.0 / 216.0);
    const double z = (-4.0 / 6.0) / se;
    const double p = std::erfc(std::fabs(z) / std::sqrt(2.0));
    double cells[7] = {};
    ASSERT_EQ(std::sscanf(rows[0].c_str(), "%lf;%lf;%lf;%lf;%lf;%lf;%lf", &cells[0], &cells[1], &cells[2], &cells[3],
                          &cells[4], &cells[5], &cells[6]),
              7);
    const double expected[7] = {2, 0, -4.0 / 6.0, se, z, p, 3 * p};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(cells[i], expected[i], 1e-13 * std::max(1.0, std::fabs(expected[i]))) << "cell " << i;
    EXPECT_EQ(rows[1].substr(0, 4), "2;1;");
    EXPECT_EQ(rows[2].substr(0, 4), "0;1;");
}

TEST(CochransQTest, StepwiseDropsASampleLeftAlone)
{
    // Successes (category 2): b0 and b1 in 10 of 16 cases, b2 in none. Ordered by proportion:
    // b2, b0, b1. [0,1] = (b2, b0) gives Q = 10 and is rejected down to one sample, which is
    // dropped; [1,2] = (b0, b1) gives Q = 0. Position 0 is left alone: warning 220013.
    std::vector<std::vector<double>> rows = {{1, 1, 0, 8}, {0, 0, 0, 4}, {1, 0, 0, 2}, {0, 1, 0, 2}};
    MCSettings entry;
    entry.AddSetting("typeOfMultipleComparison", "stepWise");
    entry.AddSetting("successCategoryList", std::vector<std::string>{"2"});
    FieldsRun run(Dichotomous(), rows, true);
    const XMLElement& result = run.RunOne("RCochransQ", kFields, entry);
    const XMLElement* info = Table(*Table(result, "StepwiseResult"), "StepwiseInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Value(*info, "ColumnNames"), "<absent>");
    EXPECT_EQ(Rows(*info), (std::vector<std::string>{"2;0;1", "0;0.625;0.625"}));
    EXPECT_EQ(TableRows(result, "StepwiseResult", "Content"),
              (std::vector<std::string>{"1;2;0;;;1;1", "0;0;__MISSING__;;;__MISSING__;__MISSING__"}));
    EXPECT_EQ(Messages(result), std::vector<std::string>{"220013 warning"});
    EXPECT_EQ(Value(*Table(result, "WarningMessages")->GetChildren().front(), "group"), "0");
    // Cochran's messages follow the Condition table.
    EXPECT_EQ(*result.GetChildren()[1]->GetAttribute("name"), "WarningMessages");
}

struct ErrorCase {
    const char* name;
    std::vector<std::unique_ptr<IMCVariable>> (*fields)();
    std::vector<std::vector<double>> rows;
    std::vector<std::string> fieldNames;
    const char* comparison;
    std::vector<std::string> messages;
};

std::vector<std::unique_ptr<IMCVariable>> WithThreeCategories()
{
    auto fields = Dichotomous(2);
    fields.push_back(fixtures::Numeric("b2", 3));
    return fields;
}

std::vector<std::unique_ptr<IMCVariable>> SingleValued()
{
    // One category each, with values 1, 2 and 3.
    std::vector<std::unique_ptr<IMCVariable>> fields;
    for (int i = 0; i < 3; ++i) {
        std::vector<MCCategory> categories{{static_cast<double>(i + 1), std::to_string(i + 1), ""}};
        fields.push_back(std::make_unique<MCCatVar>("b" + std::to_string(i), "", kStorageInteger, false, false,
                                                    std::move(categories)));
    }
    return fields;
}

std::vector<std::unique_ptr<IMCVariable>> ThreeDichotomous() { return Dichotomous(); }

std::vector<std::unique_ptr<IMCVariable>> WithContinuous()
{
    auto fields = Dichotomous(2);
    fields.push_back(fixtures::Continuous("b2"));
    return fields;
}

TEST(CochransQTest, ErrorsAndWarnings)
{
    ErrorCase cases[] = {
        {"a field with three categories", WithThreeCategories, kCases, kFields, "none", {"221209 error"}},
        {"single categories with three values", SingleValued, {{0, 0, 0}}, kFields, "none", {"221213 error"}},
        {"a continuous field", WithContinuous, kCases, kFields, "none", {"221209 error 2"}},
        {"one field", ThreeDichotomous, kCases, {"b0"}, "none", {"221214 error"}},
        {"no fields", ThreeDichotomous, kCases, {}, "none", {"221215 error"}},
        {"unknown field", ThreeDichotomous, kCases, {"b0", "zz"}, "none", {"221203 error zz"}},
        {"bad comparison", ThreeDichotomous, kCases, kFields, "every", {"221216 error every"}},
        {"every field all successes", ThreeDichotomous, {{1, 1, 1}, {1, 1, 1}}, kFields, "none", {"221210 error"}},
        {"pairwise on two fields", ThreeDichotomous, kCases, {"b0", "b1"}, "pairWise", {"221219 warning"}},
        {"stepwise on two fields", ThreeDichotomous, kCases, {"b0", "b1"}, "stepWise", {"221217 warning"}},
    };
    for (ErrorCase& item : cases) {
        SCOPED_TRACE(item.name);
        MCSettings entry;
        entry.AddSetting("typeOfMultipleComparison", item.comparison);
        FieldsRun run(item.fields(), item.rows);
        const XMLElement& result = run.RunOne("RCochransQ", item.fieldNames, entry);
        EXPECT_EQ(Messages(result), item.messages);
        const bool failed = !item.messages.empty() && item.messages.front().find("error") != std::string::npos;
        EXPECT_EQ(Table(result, "StatisticsResult") == nullptr, failed);
        EXPECT_EQ(Table(result, "PairwiseResult"), nullptr);
    }
}

TEST(CochransQTest, NoSuccessIsNoValidCases)
{
    // The listed success occurs in no case: T = 0.
    std::vector<std::unique_ptr<IMCVariable>> fields = Dichotomous();
    MCSettings entry;
    entry.AddSetting("successCategoryList", std::vector<std::string>{"2"});
    FieldsRun run(std::move(fields), {{0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(Messages(run.RunOne("RCochransQ", kFields, entry)), std::vector<std::string>{"220003 error"});
}

}  // namespace
