/*
 * Checks the printer that turns a planner settings document and the host's messages into text. The
 * text has a Settings line of globals in command-line words, a Planned tests table with one row
 * per test instance, and a Warnings section when messages are given. kPlan drives the table
 * checks. TestOptionsInWords, which maps internal settings to the options a user would type, is
 * checked on its own. Documents that are not a parameters tree must throw std::runtime_error.
 */
#include "host/present/PlanPrinter.h"
#include "host/present/PlanWords.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "TableColumn.h"

namespace {

// Planner settings as the library returns them: globals, then one tree per test instance, with a
// related test on an ordinal field's copy, an independent test, and a chi-square test with custom
// expected values (a list of settings).
const char* const kPlan = R"(<parameters>
  <string name="missingTreatment">analysis</string>
  <double name="sigLevel">0.05</double>
  <double name="NParStatXMLModelID">1</double>
  <settings name="OChiSquare">
    <string name="AlgorithmName">OChiSquare</string>
    <string name="variableName">spray</string>
    <double name="testIndex">0</double>
    <string name="classFormation">givenExpectedValue</string>
    <list name="custom" of="settings">
      <settings><string name="categoryValue">A</string><double name="expectedValue">2</double></settings>
      <settings><string name="categoryValue">B</string><double name="expectedValue">1</double></settings>
    </list>
  </settings>
  <settings name="RSign">
    <string name="AlgorithmName">RSign</string>
    <list name="variableName" of="string"><item>$_dose</item><item>after</item></list>
    <double name="testIndex">1</double>
    <list name="originVariableName" of="string"><item>dose</item></list>
  </settings>
  <settings name="IKruskalWallis">
    <string name="AlgorithmName">IKruskalWallis</string>
    <string name="variableName">count</string>
    <string name="groupVariableName">spray</string>
    <double name="testIndex">2</double>
    <string name="typeOfMultipleComparison">pairWise</string>
  </settings>
</parameters>)";

// PrintPlan writes to the stream, which is captured as a string. With no messages passed, no
// Warnings section is expected.
std::string Plan(const std::string& xml, const std::vector<HostMessage>& messages = {}) {
    std::ostringstream out;
    PrintPlan(out, xml, messages);
    return out.str();
}

TEST(PlanPrinting, GlobalsThenOneRowPerTestInstanceWithFieldsAndOptions) {
    const std::string output = Plan(kPlan);
    // In the user's words, numbered as a run numbers its tests; the model id is bookkeeping.
    EXPECT_EQ(output.rfind("Settings: --missing analysis, --sig 0.05\n", 0), 0u) << output;
    // The table is cut from its heading, so the column offsets below count from the start of that
    // text.
    const auto table = output.substr(output.find("Planned tests"));
    // Columns are read at fixed character offsets and widths: index 0/3, test 5/34, fields 41/26,
    // options 69/36. Changing the printer's widths breaks these reads.
    const std::string indices = Column(table, 0, 3);
    // The zero-based testIndex values 0, 1 and 2 are shown as 1 2 3.
    EXPECT_NE(indices.find("1 2 3"), std::string::npos) << table;
    const std::string tests = Column(table, 5, 34);
    EXPECT_NE(tests.find("OChiSquare One-sample chi-square test"), std::string::npos) << tests;
    EXPECT_NE(tests.find("IKruskalWallis Independent-samples Kruskal-Wallis test"), std::string::npos) << tests;
    const std::string fields = Column(table, 41, 26);
    // A list of variable names is joined with ", ", and originVariableName adds "(values of dose)"
    // for the copied field.
    EXPECT_NE(fields.find("$_dose, after (values of dose)"), std::string::npos) << fields;
    // A group field is shown as "<variable> by <group>".
    EXPECT_NE(fields.find("count by spray"), std::string::npos) << fields;
    const std::string options = Column(table, 69, 36);
    // The custom list of category/expectedValue settings becomes one option, A=2,B=1, in list
    // order.
    EXPECT_NE(options.find("--proportions A=2,B=1"), std::string::npos) << options;
    // RSign carries only bookkeeping settings, so its row says "no options".
    EXPECT_NE(options.find("no options"), std::string::npos) << options;
    EXPECT_NE(options.find("--comparisons pairwise"), std::string::npos) << options;
    // The first "=" must be the one in A=2. Any internal setting shown in the name=value fallback
    // form would put an earlier "=" in the column.
    EXPECT_EQ(options.find("="), options.find("A=2") + 1) << "an internal setting is shown: " << options;
    EXPECT_EQ(output.find("Warnings"), std::string::npos);
}

TEST(PlanPrinting, OptionsAreSaidAsTheCommandLineGivesThem) {
    using Settings = std::vector<std::pair<std::string, std::string>>;
    // Settings are name/value pairs in order, and each case lists the phrases expected in order.
    // userSpecifyTestValue decides between --test-value and the median phrase, and only the
    // interval methods switched on are named. An unknown setting falls back to name=value.
    const struct {
        Settings settings;
        std::vector<std::string> words;
    } cases[] = {
        {{{"userSpecifyTestValue", "1"}, {"testValue", "80"}}, {"--test-value 80"}},
        {{{"userSpecifyTestValue", "0"}, {"testValue", "0"}}, {"test value: the sample's median"}},
        {{{"testProbability", "0.3"}, {"contVarClassFormation", "givenCutPoint"}, {"givenCutPoint", "5.5"}, {"isDoJeffreys", "1"}, {"isDoClopperPearson", "0"}},
         {"--test-proportion 0.3", "--cut-point 5.5", "--intervals jeffreys"}},
        {{{"contVarClassFormation", "cutPointMean"}, {"catVarClassFormation", "getFromData"}}, {"--cut-point mean", "categories from the data"}},
        {{{"isUseSample", "0"}, {"distributionFunction", "poisson"}, {"mean", "3"}}, {"--lambda 3"}},
        {{{"isUseSample", "1"}, {"nsample", "500"}, {"seed", "7"}, {"distributionFunction", "normal"}}, {"parameters from the sample", "--samples 500", "--seed 7"}},
        {{{"typeOfMultipleComparison", "stepWise"}, {"orderOfHypotheses", "orderLargestToSmallest"}}, {"--comparisons stepwise", "--order decreasing"}},
        {{{"userSpecifyNumberOfOutliers", "1"}, {"NumberOfOutliers", "2"}, {"userSpecifyGroupList", "0"}}, {"--outliers 2"}},
        {{{"someNewOption", "x"}}, {"someNewOption=x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TestOptionsInWords(c.settings), c.words);
}

TEST(PlanPrinting, EveryWarningWithItsTextAndCode) {
    // Each message is a kind, a code and its arguments. The argument "count ,weight" must come out
    // as "count, weight", and the code is shown in brackets after the text.
    const std::string output =
        Plan(kPlan, {{kMessageWarning, 220021, {"count ,weight"}}, {kMessageWarning, 220024, {"dose"}}});
    // Reading from offset 0 with npos as the width takes whole lines of the Warnings section.
    const std::string warnings = Column(output.substr(output.find("Warnings")), 0, std::string::npos);
    EXPECT_NE(warnings.find("Warning: The chi-square test needs categorical fields; these continuous fields were not "
                            "tested by it: count, weight. [220021]"),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("Warning: The grouping field dose is not categorical, so no independent-samples test was "
                            "run. [220024]"),
              std::string::npos)
        << warnings;
}

TEST(PlanPrinting, APlanWithoutTestsSaysSoAndBadPlansAreRefused) {
    // A plan with globals but no test settings says that no test would run. The error message
    // 220001 is still printed, with its text.
    const std::string output = Plan("<parameters><double name=\"sigLevel\">0.05</double></parameters>",
                                    {{kMessageError, 220001, {}}});
    EXPECT_NE(output.find("No test would run."), std::string::npos) << output;
    EXPECT_NE(output.find("Error: No test was requested"), std::string::npos) << output;
    // An unclosed root and a root other than parameters are both refused with std::runtime_error.
    EXPECT_THROW(Plan("<parameters>"), std::runtime_error);
    EXPECT_THROW(Plan("<settings/>"), std::runtime_error);
}

}  // namespace
