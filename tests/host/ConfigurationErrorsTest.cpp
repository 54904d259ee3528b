// Configuration and translation errors of the real library reach the user of npar: the code
// and its text on stderr, a non-zero exit, and no document.

#include <gtest/gtest.h>

#include "ProgramRunner.h"

namespace {

// Path of the built npar program, formed from the NPAR_BINARY_DIR macro set at build time.
const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";

struct ConfigCase {
    const char* name;
    std::string params;               // parameter document body; empty: use `args` alone
    std::vector<std::string> args;    // extra arguments
    std::string expected;             // "error NNNNNN: " and the start of its text
};

// Wraps the inner elements in the <parameters> root, so each case lists only what differs.
std::string Document(const std::string& body) { return "<parameters>\n" + body + "</parameters>\n"; }

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigurationError : public testing::TestWithParam<ConfigCase> {
protected:
    ScratchFolder scratch_;
};

// Runs npar in a fresh scratch folder on a four-row file with fields x, y, g and w. A parameter
// file is written and passed only when the case has a body, and the case's own arguments come
// last. The run must exit with 1, stderr must hold the expected code, and the out folder must list
// as empty, so no output is left from the failed run.
TEST_P(ConfigurationError, IsReportedAndNothingIsWritten) {
    const ConfigCase& c = GetParam();
    const auto dir = scratch_.Path();
    WriteWhole(dir / "d.csv", "x,y,g,w\n1.5,2,a,1\n2.5,1,b,2\n3.5,2,a,1\n4.5,1,b,3\n");
    std::vector<std::string> args{"run", "--data", "d.csv", "--out", "out", "--quiet"};
    if (!c.params.empty()) {
        WriteWhole(dir / "p.xml", Document(c.params));
        args.insert(args.end(), {"--params", "p.xml"});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult result = RunProgram(kNpar, args, dir, {});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find(c.expected), std::string::npos) << "stderr: " << result.err;
    EXPECT_EQ(ListTree(dir / "out"), "");
}

// The lambda names each test after the case's name field; the first case needs no parameter
// document because its extra arguments alone set up the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationError,
    testing::Values(
        ConfigCase{"weight_is_analysis_field", "", {"--weight", "w", "--one-sample", "w"}, "error 220008: "},
        ConfigCase{"independent_without_group",
                   "  <list name=\"independentVariables\" of=\"string\"><item>x</item></list>\n"
                   "  <bool name=\"isAutomaticallyIndependent\">true</bool>\n",
                   {},
                   "error 220009: "},
        ConfigCase{"no_analysis_field", "  <bool name=\"isAutomaticallyOneSample\">true</bool>\n", {}, "error 220010: "},
        ConfigCase{"no_test_selected",
                   "  <list name=\"oneSampleVariables\" of=\"string\"><item>x</item></list>\n"
                   "  <bool name=\"isAutomaticallyOneSample\">false</bool>\n"
                   "  <settings name=\"OBinomial\"><bool name=\"isSelected\">false</bool></settings>\n"
                   "  <settings name=\"OChiSquare\"><bool name=\"isSelected\">false</bool></settings>\n",
                   {},
                   "error 220001: "}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

}  // namespace
