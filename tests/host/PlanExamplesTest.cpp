// `npar plan` on the bundled examples: automatic selection picks, per family, the tests that the
// fields' measurement levels and category counts call for.

#include <gtest/gtest.h>

#include "ProgramRunner.h"

namespace {

const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";
const std::string kExamples = NPAR_SOURCE_DIR "/examples";

struct PlanCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> tests;  // algorithm names in plan order
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanExamples : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanExamples, AutomaticSelectionPicksTheExpectedTests) {
    const PlanCase& c = GetParam();
    std::vector<std::string> args{"plan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult result = RunProgram(kNpar, args, kExamples, {});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::size_t from = 0;
    for (const std::string& test : c.tests) {
        const std::size_t at = result.out.find(test, from);
        ASSERT_NE(at, std::string::npos) << test << " missing or out of order in:\n" << result.out;
        from = at + test.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanExamples,
    testing::Values(
        // A flag field, a 3-category field and a continuous field; a 2-group grouping field.
        PlanCase{"warpbreaks",
                 {"--data", "warpbreaks.csv", "--one-sample", "wool,tension,breaks", "--independent", "breaks", "--group", "wool"},
                 {"OBinomial", "OChiSquare", "OKolmogorovSmirnovNormal", "parameters", "IMannWhitneyU"}},
        // Month has 5 categories.
        PlanCase{"airquality_month", {"--data", "airquality.csv", "--one-sample", "Month"}, {"OChiSquare"}},
        // alcgp has 4 groups.
        PlanCase{"esoph_four_groups",
                 {"--data", "esoph.csv", "--independent", "ncases", "--group", "alcgp"},
                 {"IKruskalWallis", "--comparisons pairwise"}},
        PlanCase{"two_related_pairs",
                 {"--data", "sleep_wide.csv", "--related", "extra.1,extra.2,improved.1,improved.2"},
                 {"RWilcoxonSignedRanks", "RMcNemar"}},
        PlanCase{"three_related_continuous",
                 {"--data", "summer_days.csv", "--related", "Temp.Jun,Temp.Jul,Temp.Aug"},
                 {"RFriedmansTwoWayByRanks", "--comparisons pairwise"}},
        PlanCase{"three_related_flags", {"--data", "summer_days.csv", "--related", "hot.Jun,hot.Jul,hot.Aug"}, {"RCochransQ"}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

}  // namespace
