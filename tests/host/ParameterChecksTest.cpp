// A parameter document that nests without bound, or gives a level outside its range, is refused
// by the host with the element and its line, before the library sees it.
#include <gtest/gtest.h>

#include <string>

#include "algcore/MCSettings.h"
#include "host/cli/HostError.h"
#include "host/input/ParameterChecks.h"
#include "host/input/XmlText.h"

namespace {

// The error text of checking `text`, or "" when the document passes.
std::string Problem(const std::string& text) {
    // Only InputError is caught, so any other exception from parsing or checking escapes and fails
    // the calling test instead of being read as a refusal.
    pugi::xml_document doc;
    ParseXml(doc, text, "p.xml");
    try {
        // The check gets the tree, the raw text and the file name; the refusals start with
        // "p.xml:<line>: ", so the name and the line come from here.
        CheckParameterDocument(doc, text, "p.xml");
    } catch (const InputError& error) {
        return error.what();
    }
    return "";
}

// A test entry holding `levels` - 1 settings nested in one another.
std::string NestedSettings(int levels) {
    // The loop builds `levels` settings elements: with 2 it gives <settings name="ORuns"><settings
    // name="a"><int …/></settings></settings>.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        // The outermost element is named ORuns, a test entry the check knows, so only the depth
        // can cause a refusal.
        open += i == 0 ? "<settings name=\"ORuns\">" : "<settings name=\"a\">";
        close += "</settings>";
    }
    return "<parameters>\n" + open + "<int name=\"x\">1</int>" + close + "</parameters>";
}

TEST(ParameterChecks, RefusesNestingBeyondTheLimitNamingIt) {
    // One level below the limit passes and the limit itself is refused, which pins the exact
    // boundary.
    EXPECT_EQ(Problem(NestedSettings(kMaxSettingsDepth - 1)), "");
    const std::string limit = std::to_string(kMaxSettingsDepth);
    EXPECT_EQ(Problem(NestedSettings(kMaxSettingsDepth)),
              "p.xml:2: the parameter document nests elements more than " + limit + " levels deep, the most it may");
    // A document of 20000 levels must give the same refusal. Only the part about the limit is
    // searched for, not the whole text.
    EXPECT_NE(Problem(NestedSettings(20000)).find("more than " + limit + " levels"), std::string::npos);
}

TEST(ParameterChecks, RefusesLevelsOutsideTheirRangeNamingElementAndRange) {
    struct Case {
        const char* element;
        const char* value;
        const char* expected;  // "" when accepted
    };
    // A level is judged whatever its element type, as the int sigLevel shows. sigLevel and
    // confidenceLevel take a fraction and ksSimCILevel a percent. Both ends are excluded, so 0, 1
    // and 100 fail, while testProbability is not a level and passes even at 7.
    const Case cases[] = {
        {"double name=\"sigLevel\"", "0.05", ""},
        {"double name=\"sigLevel\"", "0", "<double name=\"sigLevel\"> 0 is not a significance level (the range is 0 to 1"},
        {"double name=\"sigLevel\"", "-0.1", "is not a significance level"},
        {"double name=\"sigLevel\"", "1", "is not a significance level"},
        {"double name=\"sigLevel\"", "1.5", "give a fraction between 0 and 1"},
        {"int name=\"sigLevel\"", "1", "<int name=\"sigLevel\"> 1 is not a significance level"},
        {"double name=\"confidenceLevel\"", "0.95", ""},
        {"double name=\"confidenceLevel\"", "95", "is not a confidence level (the range is 0 to 1, both excluded)"},
        {"double name=\"ksSimCILevel\"", "99", ""},
        {"double name=\"ksSimCILevel\"", "100", "is not a confidence level in percent (the range is 0 to 100"},
        {"double name=\"ksSimCILevel\"", "0", "is not a confidence level in percent"},
        {"double name=\"testProbability\"", "7", ""},  // not a level: the library judges it
    };
    for (const Case& c : cases) {
        const std::string tag = c.element;
        // The closing tag is the text before the first space, so "double name=\"sigLevel\"" closes
        // with </double>.
        const std::string text = "<parameters>\n<" + tag + ">" + c.value + "</" + tag.substr(0, tag.find(' ')) + ">\n</parameters>";
        const std::string problem = Problem(text);
        if (*c.expected == '\0') {
            EXPECT_EQ(problem, "") << text;
        } else {
            EXPECT_EQ(problem.rfind("p.xml:2: ", 0), 0u) << problem;
            EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        }
    }
}

}  // namespace

namespace {

TEST(ParameterChecks, RefusesAnUnknownTestEntryNamingTheValidOnes) {
    const std::string problem = Problem(
        "<parameters>\n<bool name=\"isAutomaticallyOneSample\">false</bool>\n"
        "<settings name=\"OBinomal\"><bool name=\"isSelected\">true</bool></settings>\n"
        "<settings name=\"ORuns\"><bool name=\"isSelected\">true</bool></settings>\n</parameters>");
    EXPECT_EQ(problem.rfind("p.xml:3: unknown test entry <settings name=\"OBinomal\">; the test entries are OBinomial, ", 0), 0u)
        << problem;
    EXPECT_NE(problem.find("ORuns"), std::string::npos) << problem;
    // A known entry with no children at all is accepted.
    EXPECT_EQ(Problem("<parameters>\n<settings name=\"ORuns\"/>\n</parameters>"), "");
}

}  // namespace
