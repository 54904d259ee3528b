/*
 * A bare NPARTest subclass checks what the base keeps for every test: how messages and statuses
 * accumulate, the reject rule, and the layout of a result element. BareTest's pass hooks return
 * the current status unchanged. Its Initialize sets two passes only while no error is held. Its
 * CreateResult builds a one-sample element with one condition and the message table. The checks
 * call the base methods in the order a run would: Initialize, adding statuses and messages, then
 * CreateResult.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stattests/NPARTest.h"

namespace {

// CreateTestElement gets level 0.05 and p 0.01, so a result without errors decides "reject".
class BareTest : public NPARTest {
public:
    BareTest() : NPARTest(std::make_unique<MCSettings>()) {}
    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override {
        // Once an error is held, Initialize leaves passes untouched, so it returns the error with
        // none to run.
        if (!Failed()) passesRemaining = 2;
        return status;
    }
    MCStatus ProcessRecord(const Record*) override { return status; }
    bool TakeRerunRequest() override { return false; }
    MCStatus EndPass() override { return status; }
    void AppendVariableIndices(std::vector<int64_t>&) override {}
    std::unique_ptr<XMLElement> CreateResult() override {
        auto element = CreateTestElement("Bare", result_kind::kOneSample, 0.05, 0.01);
        AddCondition(*element, "BareKey", {"3", "__MISSING__"});
        AddMessageTable(*element);
        return element;
    }
};

}  // namespace

TEST(NPARTest, MessagesAreKeptOnceAndTheFirstErrorSetsTheStatus) {
    BareTest test;
    test.Initialize();
    EXPECT_EQ(test.GetPassesRemaining(), 2u);
    // A warning leaves the status OK and the passes as they were.
    test.AddStatus(MCStatus::Warning(220211), kMessageWarning);
    EXPECT_TRUE(test.GetStatus().IsOK());
    EXPECT_EQ(test.GetPassesRemaining(), 2u);
    test.AddMessage(TestMessage(MCStatus::Error(220201), kMessageError, {"x"}));
    // The same code with the same parameters is kept once.
    test.AddMessage(TestMessage(MCStatus::Error(220201), kMessageError, {"x"}));
    EXPECT_EQ(test.GetStatus().GetErrorCode(), 220201);
    // The first error both sets the status code and drops the remaining passes to 0.
    EXPECT_EQ(test.GetPassesRemaining(), 0u);
    // Same code with other parameters is another message; a later warning keeps the error.
    test.AddMessages({TestMessage(MCStatus::Error(220201), kMessageError, {"y"}),
                      TestMessage(MCStatus::Warning(220211), kMessageWarning)});
    test.AddStatus(MCStatus::Warning(220999), kMessageNote);
    EXPECT_EQ(test.GetStatus().GetErrorCode(), 220201);
    // Four messages remain, with "y" third, so the repeated error x was stored only once.
    ASSERT_EQ(test.GetMessages().size(), 4u);
    EXPECT_EQ(test.GetMessages()[2].params, std::vector<std::string>{"y"});
}

TEST(NPARTest, DecisionRejectsOnlyWhenTheLevelExceedsP) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rule is strictly p < level; 0.05 against 0.05 retains.
    EXPECT_STREQ(NPARTest::Decision(0.05, 0.049), "reject");
    EXPECT_STREQ(NPARTest::Decision(0.05, 0.05), "retain");
    EXPECT_STREQ(NPARTest::Decision(0.05, 0.051), "retain");
    // NaN fails the comparison, so it retains.
    EXPECT_STREQ(NPARTest::Decision(0.05, nan), "retain");
}

TEST(NPARTest, AFailedTestReportsConditionAndMessagesWithDecisionUnknown) {
    BareTest ok;
    EXPECT_EQ(*ok.CreateResult()->GetAttribute("decision"), "reject");

    BareTest failed;
    failed.AddMessage(TestMessage(MCStatus::Error(220201), kMessageError, {"a", "b"}));
    EXPECT_TRUE(failed.Initialize().IsError());
    auto result = failed.CreateResult();
    EXPECT_EQ(*result->GetAttribute("name"), "Bare");
    EXPECT_EQ(*result->GetAttribute("type"), "hypothesis_test");
    EXPECT_EQ(*result->GetAttribute("classification"), "One_Sample");
    EXPECT_EQ(*result->GetAttribute("decision"), "unknown");
    const auto& tables = result->GetChildren();
    // A failed result still has two child tables, condition first and messages second.
    ASSERT_EQ(tables.size(), 2u);
    const auto& condition = tables[0]->GetChildren();
    ASSERT_EQ(condition.size(), 3u);
    EXPECT_EQ(*condition[0]->GetAttribute("name"), "ConditionKey");
    EXPECT_EQ(*condition[2]->GetAttribute("name"), "%1");
    // Condition parameters follow ConditionKey as "%0", "%1" with their values as given.
    EXPECT_EQ(*condition[2]->GetAttribute("value"), "__MISSING__");
    const XMLElement& message = *tables[1]->GetChildren().at(0);
    std::vector<std::string> names;
    for (const auto& attribute : message.GetChildren()) {
        names.push_back(*attribute->GetAttribute("name") + "=" + *attribute->GetAttribute("value"));
    }
    // A message row lists code, type, parameter count, then each parameter as "%i".
    EXPECT_EQ(names, (std::vector<std::string>{"code=220201", "type=error", "paramNum=2", "%0=a", "%1=b"}));
}
