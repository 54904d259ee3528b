// The two-group examples end to end through `npar run`: parameter documents, automatic selection
// and --groups each store a result for every two-group test asked, none of them failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "host/present/ResultDocument.h"

namespace {

// NPAR_BINARY_DIR and NPAR_SOURCE_DIR come from the build as string literals, so they join with
// the quoted suffixes at compile time.
const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";
const std::string kExamples = NPAR_SOURCE_DIR "/examples";

// name becomes the test's suffix, args follow "run" on the command line, and algorithms lists the
// expected Algorithm names in the order the document stores them.
struct ExampleCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> algorithms;  // in result order
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class TwoGroupExamples : public testing::TestWithParam<ExampleCase> {};

TEST_P(TwoGroupExamples, EveryTestRunsAndIsStored) {
    const ExampleCase& c = GetParam();
    const ScratchFolder scratch;
    const std::filesystem::path out = scratch.Path() / "out";
    std::vector<std::string> args{"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The output path is absolute inside the scratch folder, while the data and parameter names
    // are relative to the examples folder that is the working directory.
    args.insert(args.end(), {"--out", out.string(), "--quiet"});
    const ProgramResult result = RunProgram(kNpar, args, kExamples, {});
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    const ResultDocument document(ReadWhole(out / "StatXML" / "NPARstatxml.xml"));
    std::vector<std::string> names;
    for (const auto& algorithm : document.Algorithms()) {
        names.push_back(algorithm.name);
        // A decision of "unknown" counts as a failed test, and every stored result must avoid it.
        EXPECT_NE(algorithm.decision, "unknown") << algorithm.name;
    }
    // Whole-vector equality, so a missing, extra, duplicated or reordered result fails.
    EXPECT_EQ(names, c.algorithms);
}

// In the last case the names asked for with --tests differ from the stored ones in order and in
// one name, so the expectations follow what the program stores, not the request. The generator's
// names must be valid identifiers for gtest, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoGroupExamples,
    testing::Values(
        ExampleCase{"every_two_group_test_by_supplement",
                    {"--data", "toothgrowth.csv", "--params", "toothgrowth_independent.xml"},
                    {"IWaldWolfowitzRuns", "IHodgesLehmannEstimateGroups", "IMoses", "IMannWhitneyU",
                     "IKolmogorovSmirnov"}},
        ExampleCase{"sleep_groups_given_by_value",
                    {"--data", "sleep.csv", "--nominal", "group", "--params", "sleep_independent.xml"},
                    {"IWaldWolfowitzRuns", "IHodgesLehmannEstimateGroups", "IMoses", "IMannWhitneyU",
                     "IKolmogorovSmirnov"}},
        ExampleCase{"two_of_six_sprays", {"--data", "insectsprays.csv", "--params", "insectsprays_two_sprays.xml"},
                    {"IHodgesLehmannEstimateGroups", "IMoses", "IMannWhitneyU", "IKolmogorovSmirnov"}},
        ExampleCase{"automatic_on_a_two_group_field",
                    {"--data", "toothgrowth.csv", "--independent", "len", "--group", "supp"},
                    {"IMannWhitneyU"}},
        ExampleCase{"groups_shortcut_automatic",
                    {"--data", "airquality.csv", "--independent", "Ozone", "--group", "Month", "--groups", "May,Aug"},
                    {"IMannWhitneyU"}},
        ExampleCase{"groups_shortcut_named_tests",
                    {"--data", "insectsprays.csv", "--independent", "count", "--group", "spray", "--groups", "C,F",
                     "--tests", "IKolmogorovSmirnov,IWaldWolfowitzRuns,IHodgesLehmannEstimateIndependent"},
                    {"IWaldWolfowitzRuns", "IHodgesLehmannEstimateGroups", "IKolmogorovSmirnov"}}),
    [](const testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

}  // namespace
