/*
 * Tests the one-sample chi-square test two ways: directly, by feeding category counts through a
 * stub univariate-results object, and through the planner, which builds the test from "OChiSquare"
 * settings entries over a small fixed dataset. A direct run calls Initialize, then EndPass only if
 * Initialize did not fail, then reads the statistic, the p-value and the XML tree that
 * CreateResult builds. Small helpers find a direct child by its "name" attribute, read that
 * child's "value" attribute, or collect the texts of children with a given tag. The planner runs
 * cover weights, user-given proportions, errors raised while building the test, and string
 * categories that contain the list separator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "algcore/MCDistFun.h"
#include "data/UnivariateResults.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"
#include "stattests/NPARChiSquare.h"

namespace {

// Category counts of field 0, as the descriptive pass would give them.
class CountsOnly : public UnivariateResults {
public:
    // The base gets nullptr; only the two overridden queries below carry data here, and both
    // answer for field 0 alone.
    explicit CountsOnly(CategoryCounts counts) : UnivariateResults(nullptr), counts_(std::move(counts)) {}
    int32_t GetCategoryCount(int32_t field) const override {
        // Any field other than 0 reports -1. For counts {0:10, 1:20, 2:30} field 0 reports 3.
        return field == 0 ? static_cast<int32_t>(counts_.size()) : -1;
    }
    // For another field this returns false and leaves the caller's map untouched; for field 0 it
    // copies the whole map.
    bool GetCategoryCounts(int32_t field, CategoryCounts& counts) const override {
        if (field != 0) return false;
        counts = counts_;
        return true;
    }

private:
    CategoryCounts counts_;
};

// Builds the smallest usable settings: field index 0, measure level 2 and categories taken from
// the data, all stored as doubles or text. Tests then change single entries with SetSetting or
// RemoveSetting.
std::unique_ptr<MCSettings> Settings(double sigLevel = 0.05) {
    auto settings = std::make_unique<MCSettings>();
    settings->AddSetting("sigLevel", sigLevel);
    settings->AddSetting("variableIndex", 0.0);
    settings->AddSetting("measureLevel", 2.0);
    settings->AddSetting("classFormation", "getFromData");
    return settings;
}

// Member order matters: results is constructed before test and destroyed after it, so the pointer
// handed to SetUnivariateResults stays valid for the test's whole life.
struct ChiSquareRun {
    CountsOnly results;
    NPARChiSquare test;
    MCStatus status;

    ChiSquareRun(CategoryCounts counts, std::unique_ptr<MCSettings> settings)
        : results(std::move(counts)), test(std::move(settings)) {
        test.SetUnivariateResults(&results);
        // status keeps the first failure: a test expecting an error reads whichever step raised
        // it.
        status = test.Initialize();
        if (!status.IsError()) status = test.EndPass();
    }
};

// Searches one level only and returns the first child whose "name" attribute matches, or nullptr
// when none does.
const XMLElement* Table(const XMLElement& parent, const std::string& name) {
    for (const auto& child : parent.GetChildren()) {
        const std::string* attribute = child->GetAttribute("name");
        if (attribute != nullptr && *attribute == name) return child.get();
    }
    return nullptr;
}

std::string Value(const XMLElement& table, const std::string& name) {
    const XMLElement* attribute = Table(table, name);
    // A missing child gives "<absent>", so a comparison fails readably instead of crashing; a
    // child that is found is expected to carry "value".
    return attribute != nullptr ? *attribute->GetAttribute("value") : "<absent>";
}

// Keeps document order, so rows can be compared as an ordered list.
std::vector<std::string> Texts(const XMLElement& table, const std::string& tag) {
    std::vector<std::string> texts;
    for (const auto& child : table.GetChildren()) {
        if (child->GetTag() == tag) texts.push_back(child->GetText());
    }
    return texts;
}

}  // namespace

TEST(NPARChiSquare, EqualProportionsMatchTheTextbookStatistic) {
    // N = 60 gives an expected count of 20 per category: (100 + 0 + 100) / 20 = 10 with 3 - 1 = 2
    // degrees of freedom.
    ChiSquareRun run({{0, 10}, {1, 20}, {2, 30}}, Settings());
    ASSERT_TRUE(run.status.IsOK());
    EXPECT_DOUBLE_EQ(run.test.GetChiSquare(), 10.0);
    // With 2 degrees of freedom the upper tail is exp(-x/2).
    EXPECT_NEAR(run.test.GetPValue(), std::exp(-5.0), 1e-15);
    auto result = run.test.CreateResult();
    // p = exp(-5), about 0.0067, is below the default level of 0.05.
    EXPECT_EQ(*result->GetAttribute("decision"), "reject");
    const XMLElement* condition = Table(*result, "Condition");
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(Value(*condition, "ConditionKey"), "DefaultEqualProbabilities_O_ChiSquare_1");
    EXPECT_EQ(Value(*condition, "%0"), "0");
    const XMLElement* statistics = Table(*result, "StatisticsResult");
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(Value(*statistics, "TotalN"), "60");
    EXPECT_EQ(Value(*statistics, "TestStatistic"), "10");
    EXPECT_EQ(Value(*statistics, "DegreeOfFreedom"), "2");
    // A relative tolerance is used because the p-value passes through text.
    EXPECT_NEAR(std::stod(Value(*statistics, "AsymptoticSig2Tailed")), run.test.GetPValue(), 1e-14 * run.test.GetPValue());
    const XMLElement* content = Table(*Table(*result, "TwoClassComparison"), "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->FindChild("RowNames")->GetText(), "0;1;2");
    EXPECT_EQ(content->FindChild("ColumnNames")->GetText(), "0;1");
    // Each row is "observed;expected" for one category code, in code order.
    EXPECT_EQ(Texts(*content, "Row"), (std::vector<std::string>{"10;20", "20;20", "30;20"}));
}

TEST(NPARChiSquare, TinyPValuesKeepTheirDigits) {
    // N = 1001 gives an expected count of 500.5 each, so the statistic is 2 * 499.5^2 / 500.5,
    // about 997, on 1 degree of freedom. Its upper tail lies far below 1e-200 but above the
    // smallest double.
    ChiSquareRun run({{0, 1}, {1, 1000}}, Settings());
    ASSERT_TRUE(run.status.IsOK());
    const double expected = MCDistFun::UpperChi(run.test.GetChiSquare(), 1.0);
    EXPECT_GT(run.test.GetPValue(), 0.0);
    EXPECT_LT(run.test.GetPValue(), 1e-200);
    // An exact match with UpperChi shows the value is taken as an upper tail; 1 minus a lower tail
    // would round to 0 here.
    EXPECT_DOUBLE_EQ(run.test.GetPValue(), expected);
}

TEST(NPARChiSquare, GivenCategoryTheFieldLacksCountsZeroAndIsListed) {
    auto settings = Settings();
    // The proportions 0.2, 0.3 and 0.5 pair with the codes 2, -1 and 0. Code -1 is the given
    // category "x&<y>;z", which the field lacks, so its observed count is 0. Code 1 (7 cases) is
    // not listed and is left out, so N = 40 + 10 = 50.
    settings->SetSetting("classFormation", std::string("givenExpectedValue"));
    settings->AddSetting("expectedValue", std::vector<double>{0.2, 0.3, 0.5});
    settings->AddSetting("givenCategoryList", std::vector<double>{2.0, -1.0, 0.0});
    settings->AddSetting("originalGivenCategoryList", std::vector<std::string>{"3", "x&<y>;z", "1"});
    ChiSquareRun run({{0, 40}, {1, 7}, {2, 10}}, std::move(settings));
    ASSERT_TRUE(run.status.IsOK());
    // Observed 10, 0, 40 against expected 10, 15, 25 of N = 50.
    EXPECT_NEAR(run.test.GetChiSquare(), 0.0 + 15.0 + 225.0 / 25.0, 1e-12);
    auto result = run.test.CreateResult();
    EXPECT_EQ(Value(*Table(*result, "Condition"), "ConditionKey"), "UserSpecifiesProbabilities_O_ChiSquare_1");
    const XMLElement* content = Table(*Table(*result, "TwoClassComparison"), "Content");
    EXPECT_EQ(content->FindChild("RowNames")->GetText(), "2;-1;0");
    EXPECT_EQ(Texts(*content, "Row"), (std::vector<std::string>{"10;10", "0;15", "40;25"}));
    // Each given category the field lacks is listed under keys "0", "1", ... in given order, with
    // its original text kept verbatim.
    const XMLElement* missing = Table(*result, "ValsNotInTheCategoreis");
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->GetChildren().size(), 1u);
    EXPECT_EQ(Value(*missing, "0"), "x&<y>;z");
    // Order: Condition, messages, counts, missing categories, statistics.
    const auto& children = result->GetChildren();
    // WarningMessages is present because the small-expected-frequency note is added on every run.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(*children[1]->GetAttribute("name"), "WarningMessages");
    EXPECT_EQ(*children[3]->GetAttribute("name"), "ValsNotInTheCategoreis");
}

TEST(NPARChiSquare, OneCategoryHasNoDegreesOfFreedom) {
    auto settings = Settings();
    settings->SetSetting("classFormation", std::string("givenExpectedValue"));
    // A single given category with no expectedValue list: one cell leaves 0 degrees of freedom, so
    // the statistic is 0, p is 1 and the hypothesis is retained.
    settings->AddSetting("givenCategoryList", std::vector<double>{1.0});
    settings->AddSetting("originalGivenCategoryList", std::vector<std::string>{"2"});
    ChiSquareRun run({{0, 4}, {1, 6}}, std::move(settings));
    ASSERT_TRUE(run.status.IsOK());
    auto result = run.test.CreateResult();
    const XMLElement* statistics = Table(*result, "StatisticsResult");
    EXPECT_EQ(Value(*statistics, "DegreeOfFreedom"), "0");
    EXPECT_EQ(Value(*statistics, "TestStatistic"), "0");
    EXPECT_EQ(Value(*statistics, "AsymptoticSig2Tailed"), "1");
    EXPECT_EQ(*result->GetAttribute("decision"), "retain");
}

TEST(NPARChiSquare, AlwaysNotesTheCellsWithSmallExpectedFrequencies) {
    struct Case {
        CategoryCounts counts;
        std::vector<std::string> params;
    };
    // Judging by these cases, the note's params are the number of cells expected below 5, their
    // percentage, and the smallest expected count. For counts 1, 2, 1, 8 with N = 12, all 4 cells
    // expect 3, giving "4", "100", "3".
    for (const Case& c : {Case{{{0, 10}, {1, 20}, {2, 30}}, {"0", "0", "20"}},
                          Case{{{0, 1}, {1, 2}, {2, 1}, {3, 8}}, {"4", "100", "3"}},
                          Case{{{0, 2}, {1, 12}}, {"0", "0", "7"}}}) {
        ChiSquareRun run(c.counts, Settings());
        ASSERT_TRUE(run.status.IsOK());
        ASSERT_EQ(run.test.GetMessages().size(), 1u);
        const TestMessage& note = run.test.GetMessages()[0];
        EXPECT_EQ(note.status.GetErrorCode(), 220211);
        EXPECT_EQ(note.kind, kMessageNote);
        EXPECT_EQ(note.params, c.params);
    }
}

TEST(NPARChiSquare, WarnsWhenTheCategoriesAreTooManyToRead) {
    // The counts alternate between 3 and 4, so every category is non-empty. Only 1001 categories,
    // one more than 1000, raise warning 220213, which carries the count.
    for (int k : {1000, 1001}) {
        CategoryCounts counts;
        for (int code = 0; code < k; ++code) counts[code] = 3 + code % 2;
        ChiSquareRun run(counts, Settings());
        ASSERT_TRUE(run.status.IsOK());
        std::vector<std::string> warnings;
        for (const TestMessage& message : run.test.GetMessages()) {
            if (message.kind == kMessageWarning)
                warnings.push_back(std::to_string(message.status.GetErrorCode()) + " " + message.params.at(0));
        }
        EXPECT_EQ(warnings, k > 1000 ? std::vector<std::string>{"220213 1001"} : std::vector<std::string>{}) << k;
    }
}

TEST(NPARChiSquare, APValueEqualToTheSignificanceLevelRetains) {
    ChiSquareRun first({{0, 10}, {1, 20}, {2, 30}}, Settings());
    // The baseline p-value for counts 10, 20, 30 is exp(-5). The cases set the level to exactly p
    // and to the doubles just above and just below it.
    const double p = first.test.GetPValue();
    struct Case {
        double sigLevel;
        const char* decision;
    };
    // Only p strictly below the level rejects. Equality retains, the next double up rejects, and
    // the next double down retains.
    for (const Case& c : {Case{p, "retain"}, Case{std::nextafter(p, 1.0), "reject"}, Case{std::nextafter(p, 0.0), "retain"}}) {
        ChiSquareRun run({{0, 10}, {1, 20}, {2, 30}}, Settings(c.sigLevel));
        EXPECT_EQ(*run.test.CreateResult()->GetAttribute("decision"), c.decision) << c.sigLevel;
    }
}

TEST(NPARChiSquare, UnusableSettingsFailWithTheirCodes) {
    struct Case {
        const char* what;
        void (*change)(MCSettings&);
        CategoryCounts counts;
        int32_t code;
    };
    const CategoryCounts some{{0, 3}, {1, 4}};
    // A one-entry expected list against two categories, or a zero entry, gives 220212. All-zero
    // counts and a "custom" formation with no category lists both give 220003.
    const Case cases[] = {
        {"no field", [](MCSettings& s) { s.RemoveSetting("variableIndex"); }, some, 220201},
        {"no level", [](MCSettings& s) { s.RemoveSetting("measureLevel"); }, some, 220201},
        {"continuous level", [](MCSettings& s) { s.SetSetting("measureLevel", 1.0); }, some, 220201},
        {"expected values of another length", [](MCSettings& s) { s.AddSetting("expectedValue", std::vector<double>{1.0}); }, some, 220212},
        {"zero expected value", [](MCSettings& s) { s.AddSetting("expectedValue", std::vector<double>{0.0, 1.0}); }, some, 220212},
        {"no counted case", [](MCSettings&) {}, CategoryCounts{{0, 0}, {1, 0}}, 220003},
        {"given formation without lists", [](MCSettings& s) { s.SetSetting("classFormation", std::string("custom")); }, some, 220003},
    };
    for (const Case& c : cases) {
        auto settings = Settings();
        c.change(*settings);
        ChiSquareRun run(c.counts, std::move(settings));
        EXPECT_EQ(run.status.GetErrorCode(), c.code) << c.what;
        EXPECT_TRUE(run.status.IsError()) << c.what;
        // Even after a failure, CreateResult yields decision "unknown", no StatisticsResult, and a
        // messages table carrying the error.
        auto result = run.test.CreateResult();
        EXPECT_EQ(*result->GetAttribute("decision"), "unknown") << c.what;
        EXPECT_EQ(Table(*result, "StatisticsResult"), nullptr) << c.what;
        EXPECT_NE(Table(*result, "WarningMessages"), nullptr) << c.what;
    }
}

namespace {

// Runs "OChiSquare" entries through the planner over field 0 "g" (numeric 1..3), field 1
// "s" (strings), field 2 "x" (continuous), field 3 weight "w".
struct PlannedChiSquare {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;

    // Category c of g occurs 10, 20 and 30 times, s alternates codes 0 and 1, x is 1.5 and w is 2.
    // When weighted, field 3 is the frequency weight, so each record counts twice.
    explicit PlannedChiSquare(bool weighted) {
        list.AddNewVar(fixtures::Numeric("g", 3));
        list.AddNewVar(fixtures::Strings("s", {"a", "b;c"}));
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        if (weighted) list.SetFreqWeightVariable(3);
        const int counts[3] = {10, 20, 30};
        for (int category = 0; category < 3; ++category) {
            for (int i = 0; i < counts[category]; ++i) {
                // Within each g category, i % 2 splits s evenly (5/5, 10/10, 15/15), so each s
                // code occurs 30 times.
                source.Add({static_cast<double>(category), static_cast<double>(i % 2), 1.5, 2.0});
            }
        }
    }
    void Add(MCSettings entry) { settings.AddSetting("OChiSquare", entry); }
    std::vector<const XMLElement*> Run() {
        // The planner is kept as a member so a test can read its univariate store after Run. The
        // returned pointers are borrowed from the worker's results and last only while this
        // planner does.
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        std::vector<const XMLElement*> results;
        for (const auto& result : planner->GetDefaultWorker()->GetResults()) results.push_back(result.get());
        return results;
    }
    std::unique_ptr<NPARPlanner> planner;
};

// A nullptr argument leaves that setting out, which the error cases use.
MCSettings Entry(const char* field, const char* formation) {
    MCSettings entry;
    if (field != nullptr) entry.AddSetting("variableName", field);
    if (formation != nullptr) entry.AddSetting("classFormation", formation);
    return entry;
}

// One entry of a "custom" list: a category given by its text, with its expected frequency.
MCSettings Custom(const char* value, double expected) {
    MCSettings tree;
    tree.AddSetting("categoryValue", value);
    tree.AddSetting("expectedValue", expected);
    return tree;
}

// Returns "code p0 p1 ..." for the first message of type "error", taking the param count from
// paramNum. It returns "none" if there is no messages table or no error.
std::string Error(const XMLElement& result) {
    const XMLElement* messages = Table(result, "WarningMessages");
    if (messages == nullptr) return "none";
    for (const auto& message : messages->GetChildren()) {
        if (Value(*message, "type") == "error") {
            std::string text = Value(*message, "code");
            for (int k = 0; k < std::stoi(Value(*message, "paramNum")); ++k) {
                text += " " + Value(*message, "%" + std::to_string(k));
            }
            return text;
        }
    }
    return "none";
}

}  // namespace

TEST(ChiSquareBuilder, WeightedAndGivenProportionsThroughThePlanner) {
    PlannedChiSquare planned(true);
    planned.Add(Entry("g", "getFromData"));
    MCSettings given = Entry("g", "givenExpectedValue");
    // Relative frequencies are normalised; "9" is not a category of the field.
    given.AddSetting("custom", std::vector<MCSettings>{Custom("3", 5.0), Custom("1", 3.0), Custom("9", 2.0)});
    planned.Add(given);
    auto results = planned.Run();
    ASSERT_EQ(results.size(), 2u);
    // Weight 2 doubles every count: 20, 40, 60 against 40 each.
    const XMLElement* equal = Table(*results[0], "StatisticsResult");
    // Weighted counts are 20, 40 and 60, with an expected 40 each: (400 + 0 + 400) / 40 = 20.
    EXPECT_EQ(Value(*equal, "TotalN"), "120");
    EXPECT_EQ(Value(*equal, "TestStatistic"), "20");
    // Given: observed 60, 20, 0 against 0.5, 0.3, 0.2 of N = 80.
    const XMLElement* custom = Table(*results[1], "StatisticsResult");
    // Code 1 (40) is not listed, so N = 60 + 20 + 0 = 80, giving expected counts of 40, 24 and 16.
    const double expected = std::pow(60 - 40, 2) / 40 + std::pow(20 - 24, 2) / 24 + std::pow(0 - 16, 2) / 16;
    EXPECT_NEAR(std::stod(Value(*custom, "TestStatistic")), expected, 1e-12);
    EXPECT_EQ(Value(*Table(*results[1], "ValsNotInTheCategoreis"), "0"), "9");
    EXPECT_EQ(Table(*results[1], "TwoClassComparison")->FindChild("SimpleTable")->FindChild("RowNames")->GetText(),
              "2;0;-1");
}

TEST(ChiSquareBuilder, BuilderErrorsTravelInTheTestsOwnResult) {
    struct Case {
        const char* what;
        MCSettings entry;
        std::string error;
    };
    MCSettings oneCustom = Entry("s", "givenExpectedValue");
    oneCustom.AddSetting("custom", std::vector<MCSettings>{Custom("a", 1.0)});
    MCSettings zeroCustom = Entry("s", "givenExpectedValue");
    zeroCustom.AddSetting("custom", std::vector<MCSettings>{Custom("a", 1.0), Custom("b;c", 0.0)});
    MCSettings textForNumber = Entry("g", "givenExpectedValue");
    textForNumber.AddSetting("custom", std::vector<MCSettings>{Custom("1", 1.0), Custom("one", 1.0)});
    // The unknown-field error carries the name given; the continuous-field error carries the field
    // index 2.
    const Case cases[] = {
        {"no field name", Entry(nullptr, "getFromData"), "220203"},
        {"unknown field", Entry("nope", "getFromData"), "220203 nope"},
        {"continuous field", Entry("x", "getFromData"), "220204 2"},
        {"no class formation", Entry("g", nullptr), "220201"},
        {"custom list absent", Entry("g", "givenExpectedValue"), "220201"},
        {"one given category", oneCustom, "220209"},
        {"zero expected value", zeroCustom, "220212"},
        {"text for a numeric category", textForNumber, "220212"},
    };
    for (const Case& c : cases) {
        PlannedChiSquare planned(false);
        planned.Add(c.entry);
        auto results = planned.Run();
        ASSERT_EQ(results.size(), 1u) << c.what;
        EXPECT_EQ(*results[0]->GetAttribute("decision"), "unknown") << c.what;
        EXPECT_EQ(Error(*results[0]), c.error) << c.what;
        EXPECT_EQ(Table(*results[0], "StatisticsResult"), nullptr) << c.what;
        // A failed builder asks no descriptive statistics of its field.
        UnivariateResults described(planned.planner->GetUnivariateStore());
        EXPECT_FALSE(described.HasStatistics(2)) << c.what;
    }
    // The hypothesis still names the field whose expected values were refused (not "-1").
    PlannedChiSquare planned(false);
    planned.Add(zeroCustom);
    // zeroCustom names s, field index 1, and the Condition still reports it.
    EXPECT_EQ(Value(*Table(*planned.Run().front(), "Condition"), "%0"), "1");
}

TEST(ChiSquareBuilder, ExpectedValuesWhoseSumOverflowsAreStillProportions) {
    // 1e308 + 1e308 overflows; the proportions are 1/2 each all the same.
    PlannedChiSquare planned(false);
    MCSettings huge = Entry("g", "givenExpectedValue");
    // Three values of 1e308 add up to infinity, yet they must give thirds and the same statistic
    // as 1, 1, 1.
    huge.AddSetting("custom", std::vector<MCSettings>{Custom("1", 1e308), Custom("2", 1e308), Custom("3", 1e308)});
    planned.Add(huge);
    MCSettings small = Entry("g", "givenExpectedValue");
    small.AddSetting("custom", std::vector<MCSettings>{Custom("1", 1.0), Custom("2", 1.0), Custom("3", 1.0)});
    planned.Add(small);
    auto results = planned.Run();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(Error(*results[0]), "none");
    EXPECT_EQ(Value(*Table(*results[0], "StatisticsResult"), "TestStatistic"),
              Value(*Table(*results[1], "StatisticsResult"), "TestStatistic"));
}

TEST(ChiSquareBuilder, AStringCategoryWithASemicolonIsMatchedByItsText) {
    PlannedChiSquare planned(false);
    MCSettings given = Entry("s", "givenExpectedValue");
    // "b;c" holds the separator but must match code 1 as a whole text. The given order puts it
    // first, hence row names "1;0" with 30 observed and 30 expected each.
    given.AddSetting("custom", std::vector<MCSettings>{Custom("b;c", 1.0), Custom("a", 1.0)});
    planned.Add(given);
    auto results = planned.Run();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Error(*results[0]), "none");
    const XMLElement* content = Table(*results[0], "TwoClassComparison")->FindChild("SimpleTable");
    EXPECT_EQ(content->FindChild("RowNames")->GetText(), "1;0");
    EXPECT_EQ(Texts(*content, "Row"), (std::vector<std::string>{"30;30", "30;30"}));
}
