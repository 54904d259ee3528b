// The report of every bundled example, rendered by headless Chromium: each test has its section
// and a drawn chart, the console stays quiet, nothing is fetched, and no chart is blank on a
// screenshot. The screenshots stay in the build folder (report-screenshots/) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace {

struct Example {
    const char* name;
    std::vector<std::string> args;  // after "npar run", run in examples/
};

// The analyses examples/README.md lists.
const Example kExamples[] = {
    {"warpbreaks_auto", {"--data", "warpbreaks.csv", "--one-sample", "wool,tension,breaks", "--independent", "breaks", "--group", "wool"}},
    {"airquality_onesample_auto", {"--data", "airquality.csv", "--params", "airquality_onesample_auto.xml"}},
    {"warpbreaks_onesample", {"--data", "warpbreaks.csv", "--params", "warpbreaks_onesample.xml"}},
    {"warpbreaks_chisquare_given", {"--data", "warpbreaks.csv", "--params", "warpbreaks_chisquare_given.xml"}},
    {"esoph_weighted_chisquare", {"--data", "esoph.csv", "--weight", "ncases", "--params", "esoph_weighted_chisquare.xml"}},
    {"insectsprays_chisquare", {"--data", "insectsprays.csv", "--one-sample", "spray", "--tests", "OChiSquare"}},
    {"sleep_related_auto", {"--data", "sleep_wide.csv", "--params", "sleep_related_auto.xml"}},
    {"sleep_related", {"--data", "sleep_wide.csv", "--params", "sleep_related.xml"}},
    {"summer_related_auto", {"--data", "summer_days.csv", "--params", "summer_related_auto.xml"}},
    {"summer_related", {"--data", "summer_days.csv", "--params", "summer_related.xml"}},
    {"toothgrowth_independent_auto", {"--data", "toothgrowth.csv", "--params", "toothgrowth_independent_auto.xml"}},
    {"toothgrowth_independent", {"--data", "toothgrowth.csv", "--params", "toothgrowth_independent.xml"}},
    {"esoph_independent_auto", {"--data", "esoph.csv", "--params", "esoph_independent_auto.xml"}},
    {"toothgrowth_dose", {"--data", "toothgrowth.csv", "--ordinal", "dose", "--params", "toothgrowth_dose.xml"}},
};

bool Installed(const std::string& program) { return std::system(("test -x " + program).c_str()) == 0; }

TEST(BrowserReport, EveryExampleRendersWithAChartPerTest) {
    const std::string chromium = "/usr/bin/chromium", driver = "/usr/bin/chromedriver";
    if (!Installed(chromium) || !Installed(driver))
        GTEST_SKIP() << "Chromium or chromedriver is not installed (scripts/install-deps installs chromium and chromium-driver)";
    const ScratchFolder scratch;
    const std::filesystem::path shots = std::filesystem::path(NPAR_BINARY_DIR) / "report-screenshots";
    std::filesystem::create_directories(shots);
    std::vector<std::string> check = {std::string(NPAR_SOURCE_DIR) + "/tests/host/browser/check_report.py", driver, chromium, shots.string()};
    for (const Example& example : kExamples) {
        const std::string report = (scratch.Path() / (std::string(example.name) + ".html")).string();
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), example.args.begin(), example.args.end());
        for (const std::string& extra : {std::string("--out"), (scratch.Path() / example.name).string(), std::string("--report"), report,
                                         std::string("--quiet")})
            args.push_back(extra);
        const auto run = RunProgram(NPAR_BINARY_DIR "/bin/npar", args, std::string(NPAR_SOURCE_DIR) + "/examples");
        ASSERT_EQ(run.exitCode, 0) << example.name << ": " << run.err;
        const std::string document = ReadWhole(scratch.Path() / example.name / "StatXML/NPARstatxml.xml");
        std::size_t results = 0;
        for (auto at = document.find("<Algorithm "); at != std::string::npos; at = document.find("<Algorithm ", at + 1)) ++results;
        check.push_back(report + "=" + std::to_string(results));
    }
    const auto result = RunProgram("/usr/bin/python3", check, scratch.Path());
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

}  // namespace
