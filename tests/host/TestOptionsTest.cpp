// The command line's test names and options against the parameter documents they stand for: a
// command line and its document must ask the library for exactly the same analysis.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "CaseName.h"
#include "host/cli/CommandLine.h"
#include "host/cli/HostError.h"

namespace {

// Puts a fixed program name, the "plan" command and a data file in front of each case's arguments.
// The pointers point into args, which is neither changed nor destroyed before ParseCommandLine
// returns.
CommandLine Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"npar", "plan", "--data", "d.csv"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The document without layout and with each test entry's options in name order (the library
// looks them up by name), so that two texts compare by content.
std::string Canonical(const std::string& text) {
    pugi::xml_document doc;
    // With parse_ws_pcdata removed, text nodes that hold only blanks are dropped, so indentation
    // cannot make two documents differ.
    EXPECT_TRUE(doc.load_string(text.c_str(), pugi::parse_default & ~pugi::parse_ws_pcdata)) << text;
    // Only the options directly inside each top-level settings entry are reordered. Top-level
    // lists and flags keep their order, so that order is still compared, and the items inside a
    // nested list keep their order too.
    for (pugi::xml_node entry : doc.child("parameters").children("settings")) {
        std::vector<pugi::xml_node> options(entry.children().begin(), entry.children().end());
        // The sort is stable, so children without a name attribute, which all compare as empty
        // strings, stay in their original order among themselves.
        std::stable_sort(options.begin(), options.end(), [](const pugi::xml_node& a, const pugi::xml_node& b) {
            return std::string_view(a.attribute("name").value()) < std::string_view(b.attribute("name").value());
        });
        // Moving each child to the end, in sorted order, leaves the entry's children in that
        // order.
        for (const pugi::xml_node& option : options) entry.append_move(option);
    }
    std::ostringstream out;
    // Raw output without a declaration, so the two canonical forms compare as plain strings.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

struct OptionCase {
    const char* what;
    std::vector<std::string> args;
    // It has no enclosing <parameters> element. The test adds that wrapper around it before
    // comparing.
    std::string document;  // the children of <parameters>
};

// gtest uses this to print a failing case by its description instead of dumping its bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.what; }

class CommandLineDocument : public testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineDocument, IsTheEquivalentParameterDocument) {
    const OptionCase& c = GetParam();
    // Both the built document and the expected text go through the same canonical form before the
    // comparison.
    EXPECT_EQ(Canonical(BuildParameterDocument(Parse(c.args).request)), Canonical("<parameters>" + c.document + "</parameters>"));
}

const std::string kOneSampleX = R"(<list name="oneSampleVariables" of="string"><item>x</item></list>)";
// Naming tests on the command line sets the family's automatic choice to false. Most one-sample
// cases therefore expect this flag after the variable list.
const std::string kManualOneSample = kOneSampleX + R"(<bool name="isAutomaticallyOneSample">false</bool>)";
// Every option the binomial entry gets when the command line sets none: proportion 0.5, classes
// taken from the data, a cut at the sample midpoint, and no intervals.
const std::string kBinomialDefaults =
    R"(<bool name="isSelected">true</bool><double name="testProbability">0.5</double>)"
    R"(<string name="catVarClassFormation">getFromData</string><string name="contVarClassFormation">sampleMidPoint</string>)"
    R"(<bool name="isDoClopperPearson">false</bool><bool name="isDoJeffreys">false</bool><bool name="isDoProfileLikelihood">false</bool>)";
const std::string kRelated = R"(<list name="relatedVariables" of="string"><item>a</item><item>b</item><item>c</item></list>)"
                             R"(<bool name="isAutomaticallyRelated">false</bool>)";
const std::string kIndependent = R"(<list name="independentVariables" of="string"><item>y</item></list>)"
                                 R"(<list name="groupVariable" of="string"><item>g</item></list>)"
                                 R"(<bool name="isAutomaticallyIndependent">false</bool>)";

// Each case's expected document lists every option of each named test. Options the command line
// leaves out appear with their defaults, such as a test value of 0 for Wilcoxon.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineDocument,
    testing::Values(
        OptionCase{"wilcoxon with a test value", {"--one-sample", "x", "--tests", "wilcoxon", "--test-value", "80"},
                   kManualOneSample + R"(<settings name="OWilcoxonSignedRanks"><bool name="isSelected">true</bool>)"
                                      R"(<bool name="userSpecifyTestValue">true</bool><double name="testValue">80</double></settings>)"},
        OptionCase{"wilcoxon without one takes the library's default", {"--one-sample", "x", "--tests", "wilcoxon"},
                   kManualOneSample + R"(<settings name="OWilcoxonSignedRanks"><bool name="isSelected">true</bool>)"
                                      R"(<bool name="userSpecifyTestValue">false</bool><double name="testValue">0</double></settings>)"},
        OptionCase{"binomial with proportion, cut point and intervals",
                   {"--one-sample", "x", "--tests", "binomial", "--test-proportion", "0.3", "--cut-point", "5.5", "--intervals", "clopper-pearson,likelihood"},
                   kManualOneSample + R"(<settings name="OBinomial"><bool name="isSelected">true</bool><double name="testProbability">0.3</double>)"
                                      R"(<string name="catVarClassFormation">getFromData</string><bool name="isDoJeffreys">false</bool>)"
                                      R"(<string name="contVarClassFormation">givenCutPoint</string><double name="givenCutPoint">5.5</double>)"
                                      R"(<bool name="isDoClopperPearson">true</bool><bool name="isDoProfileLikelihood">true</bool></settings>)"},
        OptionCase{"chi-square with given proportions", {"--one-sample", "x", "--tests", "chisq", "--proportions", "L=2,M=1,H=1"},
                   kManualOneSample + R"(<settings name="OChiSquare"><bool name="isSelected">true</bool>)"
                                      R"(<string name="classFormation">givenExpectedValue</string><list name="custom" of="settings">)"
                                      R"(<settings><string name="categoryValue">L</string><double name="expectedValue">2</double></settings>)"
                                      R"(<settings><string name="categoryValue">M</string><double name="expectedValue">1</double></settings>)"
                                      R"(<settings><string name="categoryValue">H</string><double name="expectedValue">1</double></settings></list></settings>)"},
        OptionCase{"runs cut at the mean", {"--one-sample", "x", "--tests", "runs", "--cut-point", "mean"},
                   kManualOneSample + R"(<settings name="ORuns"><bool name="isSelected">true</bool>)"
                                      R"(<string name="catVarClassFormation">getFromData</string><string name="contVarClassFormation">cutPointMean</string></settings>)"},
        OptionCase{"ks against two given distributions", {"--one-sample", "x", "--tests", "ks", "--distribution", "normal,uniform", "--mean", "5", "--sd", "2", "--min", "0", "--max", "10"},
                   kManualOneSample + R"(<settings name="OKolmogorovSmirnovNormal"><bool name="isSelected">true</bool>)"
                                      R"(<bool name="isUseSample">false</bool><double name="mean">5</double><double name="stdDev">2</double></settings>)"
                                      R"(<settings name="OKolmogorovSmirnovUniform"><bool name="isSelected">true</bool>)"
                                      R"(<bool name="isUseSample">false</bool><double name="min">0</double><double name="max">10</double></settings>)"},
        OptionCase{"ks against a Poisson distribution", {"--one-sample", "x", "--tests", "ks", "--distribution", "poisson", "--lambda", "3"},
                   kManualOneSample + R"(<settings name="OKolmogorovSmirnovPoisson"><bool name="isSelected">true</bool>)"
                                      R"(<bool name="isUseSample">false</bool><double name="mean">3</double></settings>)"},
        OptionCase{"lilliefors with samples and seed", {"--one-sample", "x", "--tests", "ks", "--lilliefors", "--distribution", "exponential", "--samples", "500", "--seed", "7"},
                   kOneSampleX + R"(<double name="ksSimCILevel">99</double><bool name="isAutomaticallyOneSample">false</bool>)"
                                 R"(<settings name="OLillieforsExponential"><bool name="isSelected">true</bool><bool name="isUseSample">true</bool>)"
                                 R"(<int name="nsample">500</int><int name="seed">7</int></settings>)"},
        OptionCase{"friedman and kendall with stepwise comparisons", {"--related", "a,b,c", "--tests", "friedman,kendall", "--comparisons", "stepwise"},
                   kRelated + R"(<settings name="RFriedmansTwoWayByRanks"><bool name="isSelected">true</bool><string name="typeOfMultipleComparison">stepWise</string></settings>)"
                              R"(<settings name="RKendallsCoefficient"><bool name="isSelected">true</bool><string name="typeOfMultipleComparison">stepWise</string></settings>)"},
        OptionCase{"jonckheere decreasing and moses with outliers",
                   {"--independent", "y", "--group", "g", "--tests", "jonckheere,moses", "--order", "decreasing", "--comparisons", "none", "--outliers", "2"},
                   kIndependent + R"(<settings name="IMoses"><bool name="isSelected">true</bool><bool name="userSpecifyGroupList">false</bool>)"
                                  R"(<bool name="userSpecifyNumberOfOutliers">true</bool><int name="NumberOfOutliers">2</int></settings>)"
                                  R"(<settings name="IJonckheereTerpstra"><bool name="isSelected">true</bool>)"
                                  R"(<string name="orderOfHypotheses">orderLargestToSmallest</string><string name="typeOfMultipleComparison">none</string></settings>)"},
        OptionCase{"wilcoxon in both families", {"--one-sample", "x", "--related", "a,b,c", "--tests", "wilcoxon"},
                   kOneSampleX + R"(<list name="relatedVariables" of="string"><item>a</item><item>b</item><item>c</item></list>)"
                                 R"(<bool name="isAutomaticallyOneSample">false</bool><settings name="OWilcoxonSignedRanks"><bool name="isSelected">true</bool>)"
                                 R"(<bool name="userSpecifyTestValue">false</bool><double name="testValue">0</double></settings>)"
                                 R"(<bool name="isAutomaticallyRelated">false</bool><settings name="RWilcoxonSignedRanks"><bool name="isSelected">true</bool></settings>)"},
        OptionCase{"keys and readable names together", {"--one-sample", "x", "--tests", "OBinomial,binomial"},
                   kManualOneSample + R"(<settings name="OBinomial">)" + kBinomialDefaults + "</settings>"}),
    ReadableCaseName());

struct RefusedCase {
    const char* what;
    std::vector<std::string> args;
    std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedOption : public testing::TestWithParam<RefusedCase> {};

// Only a RequestError is caught, with its message compared word for word. Any other exception
// escapes and fails the case.
TEST_P(RefusedOption, NamesTheOptionAndWhatItAppliesTo) {
    const RefusedCase& c = GetParam();
    try {
        BuildParameterDocument(Parse(c.args).request);
        // Reaching this point means the builder accepted the options.
        FAIL() << "accepted";
    } catch (const RequestError& error) {
        EXPECT_EQ(std::string(error.what()), c.error);
    }
}

// Each message names the offending option or value, says what it applies to, and says what to give
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOption,
    testing::Values(
        RefusedCase{"option of a test not named", {"--one-sample", "x", "--tests", "binomial", "--test-value", "3"},
                    "--test-value applies to no requested test: it applies to wilcoxon (OWilcoxonSignedRanks), and --tests names none of them"},
        RefusedCase{"option with automatic choice", {"--related", "a,b", "--comparisons", "none"},
                    "--comparisons applies to no requested test: it applies to cochran (RCochransQ), friedman (RFriedmansTwoWayByRanks), "
                    "kendall (RKendallsCoefficient), median (IKMedian), kruskal (IKruskalWallis), jonckheere (IJonckheereTerpstra); name the test "
                    "in --tests instead of choosing automatically"},
        RefusedCase{"readable name of another family", {"--one-sample", "x", "--tests", "friedman"},
                    "test \"friedman\" in --tests belongs to a family whose fields were not given (--one-sample, --related or --independent)"},
        RefusedCase{"lilliefors has no Poisson form", {"--one-sample", "x", "--tests", "lilliefors", "--distribution", "poisson"},
                    "lilliefors has no poisson form; it tests the normal, uniform and exponential distributions"},
        RefusedCase{"given parameters half given", {"--one-sample", "x", "--tests", "ks", "--mean", "3"},
                    "OKolmogorovSmirnovNormal with given parameters also needs --sd (or none of them, to use the sample's)"},
        RefusedCase{"median cut for the binomial test", {"--one-sample", "x", "--tests", "binomial", "--cut-point", "median"},
                    "--cut-point needs a number for the binomial test, not \"median\""},
        RefusedCase{"proportion out of range", {"--one-sample", "x", "--tests", "binomial", "--test-proportion", "1.2"},
                    "--test-proportion 1.2 is not a proportion; give a fraction between 0 and 1, such as 0.5"},
        RefusedCase{"unknown comparison", {"--related", "a,b,c", "--tests", "friedman", "--comparisons", "all"},
                    "--comparisons \"all\" is not known; use none, pairwise, stepwise"},
        RefusedCase{"proportions without weights", {"--one-sample", "x", "--tests", "chisq", "--proportions", "L,M"},
                    "--proportions needs CATEGORY=WEIGHT items such as L=2,M=1,H=1, not \"L\""},
        RefusedCase{"negative outliers", {"--independent", "y", "--group", "g", "--tests", "moses", "--outliers", "-1"},
                    "--outliers needs a whole number of at least 0, not \"-1\""}),
    ReadableCaseName());

// Giving an option twice, and giving a value to a flag such as --lilliefors, are refused while
// parsing (UsageError), before any document is built. The same goes for mixing --params with a
// test option.
TEST(TestOptionsOnTheCommandLine, AreOptionsOnceAndPartOfTheAnalysis) {
    EXPECT_THROW(Parse({"--one-sample", "x", "--tests", "wilcoxon", "--test-value", "1", "--test-value", "2"}), UsageError);
    EXPECT_THROW(Parse({"--lilliefors=yes"}), UsageError);
    try {
        Parse({"--params", "p.xml", "--test-value", "1"});
        FAIL() << "--params with a test option was accepted";
    } catch (const UsageError& error) {
        // Only the part of the message that names both options is required, so wording around it
        // may change.
        EXPECT_NE(std::string(error.what()).find("--params cannot be combined with --test-value"), std::string::npos) << error.what();
    }
}

}  // namespace
