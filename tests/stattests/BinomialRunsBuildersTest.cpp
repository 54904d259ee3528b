// The "OBinomial", "OEstimateConfidenceInterval" and "ORuns" builders, run through the planner
// over a small table so that the tests see real descriptive statistics: which settings each
// builder writes, which errors it raises with which parameters, and what the tests then report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"
#include "BinomialRunsFixture.h"

namespace {

using groups_fixture::ChildNames;
using groups_fixture::Value;

// Fields: 0 "x" continuous, 1 "w" weight, 2 "c" numeric categories 1 and 2, 3 "s" string
// categories a, b, c, 4 "d" a date.
struct Planned {
    // Five fields in a fixed order, so that each field's index matches its column in the rows.
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    // Created afresh by each Run from the accumulated settings; Test reads from the latest
    // planner.
    std::unique_ptr<NPARPlanner> planner;

    // With weighted set, field 1 becomes the frequency weight, so each row counts w times.
    explicit Planned(const std::vector<std::vector<double>>& rows, bool weighted = false) {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Numeric("c", 2));
        list.AddNewVar(fixtures::Strings("s", {"a", "b", "c"}));
        list.AddNewVar(fixtures::Continuous("d", kStorageDate));
        if (weighted) list.SetFreqWeightVariable(1);
        for (const auto& row : rows) source.Add(row);
    }

    // Runs one entry; its test and result.
    const XMLElement& Run(const std::string& key, const MCSettings& entry) {
        // The entry goes after any settings added beforehand, such as confidenceLevel; a second
        // Run on the same Planned adds a further entry to the same settings.
        settings.AddSetting(key, entry);
        planner = std::make_unique<NPARPlanner>(settings, list);
        // Execute is expected to succeed even when a builder raises an error; the error shows up
        // in the test's messages and its single result.
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        EXPECT_EQ(planner->GetDefaultWorker()->GetResults().size(), 1u);
        return *planner->GetDefaultWorker()->GetResults().front();
    }
    // Valid only after Run, since planner is null until then.
    const NPARTest& Test() const { return *planner->GetDefaultWorker()->GetTests().front(); }
};

// x = 1..8, w = 1, c alternating 0/1 starting with 1, s = 0, 1, 2, 0, ..., d = 0.
std::vector<std::vector<double>> Rows() {
    // Row i, counting from 0, is x = i + 1, w = 1, c = (i + 1) mod 2, s = i mod 3 and d = 0; for
    // example, row 2 is {3, 1, 1, 2, 0}.
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 8; ++i) rows.push_back({i + 1.0, 1.0, (i + 1) % 2 * 1.0, i % 3 * 1.0, 0.0});
    return rows;
}

// The field name comes first and the options follow in the order given.
MCSettings Entry(const std::string& field, std::vector<std::pair<std::string, MCSettingValue>> options = {}) {
    MCSettings entry;
    entry.AddSetting("variableName", field);
    for (auto& [key, value] : options) entry.AddSetting(key, value);
    return entry;
}

// Reads one named attribute from the result's Condition table.
std::string Condition(const XMLElement& result, const std::string& name) { return Value(result, "Condition", name); }

struct ErrorCase {
    const char* what;
    MCSettings entry;
    int32_t code;
    std::vector<std::string> params;
};

// Each case runs on a fresh Planned and expects exactly one message with the case's code and
// parameters, and a result holding only the Condition and WarningMessages children.
void ExpectBuilderErrors(const std::string& key, std::vector<ErrorCase> cases) {
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Planned run(Rows());
        const XMLElement& result = run.Run(key, c.entry);
        ASSERT_EQ(run.Test().GetMessages().size(), 1u);
        const auto& message = run.Test().GetMessages()[0];
        EXPECT_EQ(message.status.GetErrorCode(), c.code);
        EXPECT_EQ(message.params, c.params);
        EXPECT_EQ(ChildNames(result), (std::vector<std::string>{"Condition", "WarningMessages"}));
    }
}

TEST(BinomialBuilder, ContinuousFieldsAreAlwaysCutAtThePointUsed) {
    // Midpoint of 1..8 is 4.5: four values at or below it.
    Planned midpoint(Rows());
    const XMLElement& mid = midpoint.Run("OBinomial", Entry("x", {{"contVarClassFormation", std::string("sampleMidPoint")}}));
    // Under sampleMidPoint the builder writes no givenCutPoint setting; the computed cut point
    // appears only as %1 of the Condition.
    EXPECT_FALSE(midpoint.Test().GetSettings().HasSetting("givenCutPoint"));
    EXPECT_EQ(Condition(mid, "ConditionKey"), "ACutPointIsSpecified_O_Binomial_4");
    EXPECT_EQ(Condition(mid, "%1"), "4.5");
    EXPECT_EQ(Value(mid, "StatisticsResult", "TestStatistic"), "4");
    // Near the largest double the midpoint is still a number (min + max overflows).
    std::vector<std::vector<double>> huge = Rows();
    // With a maximum of 1.5e308 and a minimum of 1, the midpoint is printed as 7.5e+307; values 1
    // through 7 lie below it, so the statistic is 7.
    huge.back()[0] = 1.5e308;
    Planned large(huge);
    const XMLElement& far = large.Run("OBinomial", Entry("x", {{"contVarClassFormation", std::string("sampleMidPoint")}}));
    EXPECT_EQ(Condition(far, "%1"), "7.5e+307");
    EXPECT_EQ(Value(far, "StatisticsResult", "TestStatistic"), "7");
    // A given cut point, and p0 copied.
    Planned given(Rows());
    const XMLElement& cut = given.Run("OBinomial", Entry("x", {{"contVarClassFormation", std::string("givenCutPoint")},
                                                               {"givenCutPoint", 2.0},
                                                               {"testProbability", 0.4}}));
    // The given cut point and p0 appear as %1 and %2; the values 1 and 2 lie at or below 2, so the
    // statistic is 2.
    EXPECT_EQ(Condition(cut, "%1"), "2");
    EXPECT_EQ(Condition(cut, "%2"), "0.4");
    EXPECT_EQ(Value(cut, "StatisticsResult", "TestStatistic"), "2");
    // Checks only that an exact significance is written.
    EXPECT_NE(Value(cut, "StatisticsResult", "ExactSig1Tailed"), "<absent>");
}

TEST(BinomialBuilder, CategoricalFieldsFromTheDataOrAGivenList) {
    Planned binary(Rows());
    // Taken from the data, c has two categories (%0 is 2), %1 is the first record's value 1, and
    // all eight rows are counted.
    const XMLElement& fromData = binary.Run("OBinomial", Entry("c"));
    EXPECT_EQ(Condition(fromData, "ConditionKey"), "ABinaryTestVariableIsSpecified_O_Binomial_5");
    EXPECT_EQ(Condition(fromData, "%0"), "2");
    EXPECT_EQ(Condition(fromData, "%1"), "1");  // the first record's category
    EXPECT_EQ(Value(fromData, "StatisticsResult", "TotalN"), "8");

    Planned lists(Rows());
    const XMLElement& given = lists.Run(
        "OBinomial", Entry("s", {{"catVarClassFormation", std::string("givenCategoryList")},
                                 {"givenCategoryList", std::vector<std::string>{"c", "zz"}}}));
    const MCSettings& settings = lists.Test().GetSettings();
    std::vector<std::string> notGiven;
    // notGivenOriginalCategoryList holds the data's categories that are missing from the given
    // list.
    ASSERT_TRUE(settings.GetSettingValByName("notGivenOriginalCategoryList", notGiven));
    EXPECT_EQ(notGiven, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Condition(given, "ConditionKey"), "CategoryListsAreSpecified_O_Binomial_5");
    // %1 maps each given category to its index among a, b, c, with -1 for "zz", which the data
    // lacks; %2 lists the remaining indices, 0 and 1.
    EXPECT_EQ(Condition(given, "%1"), "2;-1");
    EXPECT_EQ(Condition(given, "%2"), "0;1");
    // The given value that matches no category is reported under index 0.
    EXPECT_EQ(Value(given, "ValsNotInTheCategoreis", "0"), "zz");
    EXPECT_EQ(Value(given, "StatisticsResult", "TestStatistic"), "2");  // s = 2 in rows 3 and 6
}

TEST(BinomialBuilder, ErrorsCarryTheirParameters) {
    MCSettings noName;
    // An unknown field is reported by the name given, while the date field is reported by its
    // index, 4.
    ExpectBuilderErrors("OBinomial", {
        {"no field", noName, 221314, {}},
        {"unknown field", Entry("nope"), 221303, {"nope"}},
        {"date field", Entry("d"), 221303, {"4"}},
        {"given list without values", Entry("c", {{"catVarClassFormation", std::string("givenCategoryList")}}), 221304, {}},
        {"unknown class formation", Entry("c", {{"catVarClassFormation", std::string("bogus")}}), 221304, {}},
        {"given cut point without value", Entry("x", {{"contVarClassFormation", std::string("givenCutPoint")}}), 221304, {}},
    });
}

TEST(BinomialBuilder, WeightedRunsPassTheWeightField) {
    auto rows = Rows();
    rows[0][1] = 5.0;  // x = 1 counts five times
    Planned run(rows, true);
    const XMLElement& result = run.Run("OBinomial", Entry("x", {{"contVarClassFormation", std::string("givenCutPoint")},
                                                                {"givenCutPoint", 1.0}}));
    // A weighted run adds weightVariableIndex to the test's settings.
    EXPECT_TRUE(run.Test().GetSettings().HasSetting("weightVariableIndex"));
    // Weight 5 on x = 1 makes the total 5 + 7 = 12, and only that value lies at or below cut point
    // 1, so the statistic is 5.
    EXPECT_EQ(Value(result, "StatisticsResult", "TotalN"), "12");
    EXPECT_EQ(Value(result, "StatisticsResult", "TestStatistic"), "5");
}

TEST(EstimateCIBuilder, FlagsLevelAndGroups) {
    Planned run(Rows());
    // Added before the entry; the test's settings are expected to list it first.
    run.settings.AddSetting("confidenceLevel", 0.9);
    const XMLElement& result = run.Run("OEstimateConfidenceInterval",
                                       Entry("c", {{"isDoJeffreys", true}, {"isDoClopperPearson", false}}));
    const MCSettings& settings = run.Test().GetSettings();
    EXPECT_EQ(settings.GetSettingAt(0).GetName(), "confidenceLevel");
    double level = 0.0;
    ASSERT_TRUE(settings.GetSettingValByName("confidenceLevel", level));
    EXPECT_EQ(level, 0.9);
    // With Clopper-Pearson switched off, the result holds only the Condition and a Jeffreys table.
    EXPECT_EQ(ChildNames(result), (std::vector<std::string>{"Condition", "Jeffreys"}));
    EXPECT_EQ(Condition(result, "ConditionKey"), "ABinaryTestVariableIsSpecified_O_Binomial_2");
    // 4 of 8 at 90 %: R qbeta(0.05, 4.5, 4.5) = 0.2392978176 (printed to 10 digits).
    EXPECT_NEAR(std::stod(Value(*groups_fixture::Named(result, "Jeffreys"), "Asymptotic", "Lower")), 0.2392978176, 1e-9);
}

TEST(EstimateCIBuilder, ErrorsCarryTheirParameters) {
    MCSettings noName;
    ExpectBuilderErrors("OEstimateConfidenceInterval", {
        {"no field", noName, 221513, {}},
        {"unknown field", Entry("nope"), 221503, {"nope"}},
        {"date field", Entry("d"), 221503, {"4"}},
        {"unknown class formation", Entry("x", {{"contVarClassFormation", std::string("bogus")}}), 221504, {}},
    });
    Planned run(Rows());
    run.settings.AddSetting("confidenceLevel", 95.0);  // a percentage, not a fraction
    run.Run("OEstimateConfidenceInterval", Entry("x", {{"isDoJeffreys", true}}));
    // Planning still succeeds, but the out-of-range level raises exactly one message, code 221504.
    EXPECT_EQ(groups_fixture::Codes(run.Test()), std::vector<int32_t>{221504});
}

TEST(RunsBuilder, CutPointsOfAContinuousField) {
    struct Case {
        const char* formation;
        double cutPointValue;
        const char* cut;
    };
    // x = 1..8: median 4.5, mean 4.5; a given value of 3.
    const Case cases[] = {{"cutPointMedian", 0.0, "4.5"}, {"cutPointMean", 0.0, "4.5"}, {"givenCutPoint", 3.0, "3"}};
    // cutPointValue is passed in every case, yet the median and mean cases expect 4.5, not 0, so
    // it counts only under givenCutPoint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formation);
        Planned run(Rows());
        const XMLElement& result = run.Run("ORuns", Entry("x", {{"contVarClassFormation", std::string(c.formation)},
                                                                {"cutPointValue", c.cutPointValue}}));
        EXPECT_EQ(Condition(result, "ConditionKey"), "ACutPointIsSpecified_O_Runs_2");
        EXPECT_EQ(Condition(result, "%1"), c.cut);
        EXPECT_EQ(Value(result, "StatisticsResult", "TestStatistic"), "2");  // ascending x: two runs
    }
    // No formation given: the median.
    Planned fallback(Rows());
    // Without contVarClassFormation the builder falls back to the median, 4.5.
    EXPECT_EQ(Condition(fallback.Run("ORuns", Entry("x")), "%1"), "4.5");
}

TEST(RunsBuilder, CategoricalGroups) {
    // c alternates 1, 0, 1, ...: eight runs.
    Planned binary(Rows());
    const XMLElement& fromData = binary.Run("ORuns", Entry("c"));
    EXPECT_EQ(Value(fromData, "StatisticsResult", "TestStatistic"), "8");
    // s = a b c a b c a b: "b" and an unknown value given; "b" against a and c.
    Planned lists(Rows());
    const XMLElement& given = lists.Run("ORuns", Entry("s", {{"catVarClassFormation", std::string("givenCategoryList")},
                                                             {"givenCategoryList", std::vector<std::string>{"b", "q"}}}));
    EXPECT_EQ(Condition(given, "ConditionKey"), "CategoryListsAreSpecified_O_Runs_3");
    // "b" has index 1 and "q" has -1; the other categories, a and c, have indices 0 and 2.
    EXPECT_EQ(Condition(given, "%1"), "1;-1");
    EXPECT_EQ(Condition(given, "%2"), "0;2");
    EXPECT_EQ(Value(given, "ValsNotInTheCategoreis", "0"), "q");
    // b against the others gives o b o o b o o b, which is six runs: o, b, oo, b, oo, b.
    EXPECT_EQ(Value(given, "StatisticsResult", "TestStatistic"), "6");
    // The modal category of s is a (three times, first of the largest): a against b and c.
    Planned modal(Rows());
    const XMLElement& mode = modal.Run("ORuns", Entry("s", {{"catVarClassFormation", std::string("mode")}}));
    EXPECT_EQ(Condition(mode, "%1"), "0");
    EXPECT_EQ(Condition(mode, "%2"), "1;2");
    // a against b and c gives a o o a o o a o, which is six runs.
    EXPECT_EQ(Value(mode, "StatisticsResult", "TestStatistic"), "6");
}

TEST(RunsBuilder, ErrorsCarryTheirParameters) {
    MCSettings noName;
    // A date field and an unknown formation share one code with no parameters here; three
    // categories taken from the data raise a code whose parameter is the count, 3.
    ExpectBuilderErrors("ORuns", {
        {"no field", noName, 220101, {}},
        {"unknown field", Entry("nope"), 220103, {"nope"}},
        {"unknown class formation", Entry("x", {{"contVarClassFormation", std::string("bogus")}}), 220101, {}},
        {"date field", Entry("d"), 220101, {}},
        {"given cut point without value", Entry("x", {{"contVarClassFormation", std::string("givenCutPoint")}}), 220110, {}},
        {"no given category of the field",
         Entry("s", {{"catVarClassFormation", std::string("givenCategoryList")},
                     {"givenCategoryList", std::vector<std::string>{"q"}}}), 220109, {}},
        {"three categories from the data", Entry("s"), 220111, {"3"}},
    });
    // A field that was found is still named by the failed test's hypothesis.
    Planned run(Rows());
    // %0 carries the category count 3 despite the error, and the binomial test on the date field
    // puts its index, 4, in %0.
    EXPECT_EQ(Condition(run.Run("ORuns", Entry("s")), "%0"), "3");
    Planned binomial(Rows());
    EXPECT_EQ(Condition(binomial.Run("OBinomial", Entry("d")), "%0"), "4");
}

}  // namespace
