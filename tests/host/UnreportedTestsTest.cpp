/*
 * Checks UnreportedTests, which compares a parameter plan with a result document and returns the
 * planned settings entries that have no matching Algorithm result. Matching counts instances, so
 * two planned entries of one test need two results. Distribution-specific entries match under a
 * shared result name, and only real Algorithm start tags in the document count.
 */
#include <gtest/gtest.h>

#include "host/present/UnreportedTests.h"

namespace {

// Two OChiSquare entries and one IMannWhitneyU; the sigLevel double is not a settings entry and is
// never reported.
const char* const kPlan =
    "<parameters><double name=\"sigLevel\">0.05</double>"
    "<settings name=\"OChiSquare\"><string name=\"variableName\">a</string></settings>"
    "<settings name=\"IMannWhitneyU\"><string name=\"variableName\">x</string></settings>"
    "<settings name=\"OChiSquare\"><string name=\"variableName\">b</string></settings>"
    "</parameters>";

TEST(UnreportedTests, NamesEachPlannedInstanceWithoutAResult) {
    const std::string oneChiSquare =
        "<StatXML><Extension><NPAROutput><NonParametricTests><Algorithm name=\"OChiSquare\"/>"
        "</NonParametricTests></NPAROutput></Extension></StatXML>";
    // One OChiSquare result covers one of the two planned, so one OChiSquare is still reported,
    // along with the IMannWhitneyU that has no result.
    EXPECT_EQ(UnreportedTests(kPlan, oneChiSquare), (std::vector<std::string>{"IMannWhitneyU", "OChiSquare"}));

    const std::string all =
        "<StatXML><Algorithm name=\"OChiSquare\"/><Algorithm name=\"IMannWhitneyU\"/>"
        "<Algorithm name=\"OChiSquare\"/></StatXML>";
    EXPECT_TRUE(UnreportedTests(kPlan, all).empty());
    // An empty plan reports nothing, whatever results exist.
    EXPECT_TRUE(UnreportedTests("", oneChiSquare).empty());

    // Distribution-specific entries report under their shared result name.
    const std::string ksPlan =
        "<parameters><settings name=\"OKolmogorovSmirnovNormal\"/><settings name=\"OLillieforsUniform\"/>"
        "<settings name=\"OKolmogorovSmirnovPoisson\"/></parameters>";
    const std::string ksDocument =
        "<StatXML><Algorithm name=\"OKolmogorovSmirnov\"/><Algorithm name=\"OLilliefors\"/></StatXML>";
    // OKolmogorovSmirnovNormal uses the single OKolmogorovSmirnov result, so the Poisson entry is
    // left over. It is reported by its own plan name, not the shared one.
    EXPECT_EQ(UnreportedTests(ksPlan, ksDocument), std::vector<std::string>{"OKolmogorovSmirnovPoisson"});
}

TEST(UnreportedTests, CountsOnlyAlgorithmStartTags) {
    // Text that looks like a tag inside a comment, CDATA or an attribute is not a result; the
    // name is read whatever the quotes, blanks and other attributes around it.
    const std::string document =
        "<?xml version=\"1.0\"?><!-- <Algorithm name=\"OChiSquare\"/> --><StatXML>"
        "<Value value=\"&lt;Algorithm name=&quot;OChiSquare&quot;\"/><AlgorithmX name=\"OChiSquare\"/>"
        "<Row><![CDATA[<Algorithm name=\"OChiSquare\"/>]]></Row>"
        "<Algorithm\n type=\"hypothesis_test\" name = 'IMannWhitneyU' decision=\"a>b\"><Row/></Algorithm>"
        "<Algorithm name=\"OChiSquare\">x</Algorithm></StatXML>";
    // Only the multi-line IMannWhitneyU tag and the last OChiSquare tag are real results, so one
    // of the two planned OChiSquare entries remains.
    EXPECT_EQ(UnreportedTests(kPlan, document), std::vector<std::string>{"OChiSquare"});
}

}  // namespace
