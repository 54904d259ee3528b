// `npar run` on the bundled k related-samples examples, by automatic selection and by parameter
// document: every test runs to a decision and stores the comparison tables it was asked for.

#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "host/present/ResultDocument.h"

namespace {

// Both paths come from build-time macros joined to string literals, and the program is looked for
// under bin in the build folder.
const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";
const std::string kExamples = NPAR_SOURCE_DIR "/examples";

struct Expected {
    const char* algorithm;
    const char* table;  // a comparison table it must hold, "" for none
};

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<Expected> results;  // in document order
};

// Google Test prints a parameter through PrintTo, so failures show the case name instead of the
// raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RelatedExamples : public testing::TestWithParam<RunCase> {};

TEST_P(RelatedExamples, EveryTestReachesADecision) {
    const RunCase& c = GetParam();
    const ScratchFolder out;
    // The fixed options come first, and each case's own options are appended after them.
    std::vector<std::string> args{"run", "--out", out.Path().string(), "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The data and parameter files are named without a folder, and the examples folder is passed
    // to RunProgram alongside them.
    const ProgramResult result = RunProgram(kNpar, args, kExamples);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const ResultDocument document(ReadWhole(out.Path() / "StatXML" / "NPARstatxml.xml"));
    // Checking the count first keeps the indexed loop inside both lists. Results are matched by
    // index, so each case must list them in document order.
    ASSERT_EQ(document.Algorithms().size(), c.results.size());
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        const AlgorithmResult& found = document.Algorithms()[i];
        EXPECT_EQ(found.name, c.results[i].algorithm);
        EXPECT_TRUE(found.decision == "reject" || found.decision == "retain") << found.name << ": " << found.decision;
        // This tests the first character: an empty table name skips the check, leaving only the
        // decision verified.
        if (*c.results[i].table) {
            // For a table such as StepwiseResult, the rows read are those of
            // StepwiseResult/Content, and at least one must be present.
            EXPECT_FALSE(SimpleTableRows(found.element, std::string(c.results[i].table) + "/Content").empty())
                << found.name << " lacks " << c.results[i].table;
        }
    }
}

// The automatic cases name only the related fields and expect a single test, while the document
// cases take their tests from a parameter file. The lambda uses each case name as the test name,
// so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelatedExamples,
    testing::Values(
        RunCase{"automatic_friedman",
                {"--data", "roundingtimes.csv", "--related", "round_out,narrow_angle,wide_angle"},
                {{"RFriedmansTwoWayByRanks", "PairwiseResult"}}},
        RunCase{"automatic_cochran",
                {"--data", "summer_days.csv", "--related", "hot.Jun,hot.Jul,hot.Aug"},
                {{"RCochransQ", "PairwiseResult"}}},
        RunCase{"roundingtimes_document",
                {"--data", "roundingtimes.csv", "--params", "roundingtimes_related.xml"},
                {{"RFriedmansTwoWayByRanks", "StepwiseResult"}, {"RKendallsCoefficient", "PairwiseResult"}}},
        RunCase{"summer_document",
                {"--data", "summer_days.csv", "--params", "summer_related.xml"},
                {{"RCochransQ", "PairwiseResult"}, {"RFriedmansTwoWayByRanks", "StepwiseResult"},
                 {"RKendallsCoefficient", ""}}},
        RunCase{"warpbreaks_document",
                {"--data", "warpbreaks_wide.csv", "--params", "warpbreaks_wide_friedman.xml"},
                {{"RFriedmansTwoWayByRanks", "StepwiseResult"}, {"RKendallsCoefficient", ""}}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
