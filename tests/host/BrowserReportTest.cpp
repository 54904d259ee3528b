// The report of every bundled example, rendered by headless Chromium: each test has its section
// and a drawn chart, the console stays quiet, nothing is fetched, and no chart is blank on a
// screenshot. The screenshots stay in the build folder (report-screenshots/) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace {

struct Example {
    std::string name;
    std::vector<std::string> args;  // after "npar run", run in examples/
};

// The analyses examples/README.md lists: the rows of its table whose command starts with --data.
std::vector<Example> BundledExamples() {
    std::istringstream lines(ReadWhole(std::string(NPAR_SOURCE_DIR) + "/examples/README.md"));
    std::vector<Example> examples;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `--data ", 0) != 0) continue;
        std::istringstream words(line.substr(3, line.find('`', 3) - 3));
        Example example{"example" + std::to_string(examples.size() + 1), {}};
        for (std::string word; words >> word;) example.args.push_back(word);
        examples.push_back(example);
    }
    return examples;
}

bool Installed(const std::string& program) { return std::system(("test -x " + program).c_str()) == 0; }

TEST(BrowserReport, EveryExampleRendersWithAChartPerTest) {
    const std::string chromium = "/usr/bin/chromium", driver = "/usr/bin/chromedriver";
    if (!Installed(chromium) || !Installed(driver))
        GTEST_SKIP() << "Chromium or chromedriver is not installed (scripts/install-deps installs chromium and chromium-driver)";
    const ScratchFolder scratch;
    const std::filesystem::path shots = std::filesystem::path(NPAR_BINARY_DIR) / "report-screenshots";
    std::filesystem::create_directories(shots);
    std::vector<std::string> check = {std::string(NPAR_SOURCE_DIR) + "/tests/host/browser/check_report.py", driver, chromium, shots.string()};
    const auto examples = BundledExamples();
    ASSERT_GE(examples.size(), 10u) << "examples/README.md lists no analyses";
    for (const Example& example : examples) {
        const std::string report = (scratch.Path() / (example.name + ".html")).string();
        std::vector<std::string> args = {"run"};
        args.insert(args.end(), example.args.begin(), example.args.end());
        for (const std::string& extra : {std::string("--out"), (scratch.Path() / example.name).string(), std::string("--report"), report,
                                         std::string("--quiet")})
            args.push_back(extra);
        const auto run = RunProgram(NPAR_BINARY_DIR "/bin/npar", args, std::string(NPAR_SOURCE_DIR) + "/examples");
        ASSERT_EQ(run.exitCode, 0) << example.name << " (" << example.args[1] << "): " << run.err;
        const std::string document = ReadWhole(scratch.Path() / example.name / "StatXML/NPARstatxml.xml");
        std::size_t results = 0;
        for (auto at = document.find("<Algorithm "); at != std::string::npos; at = document.find("<Algorithm ", at + 1)) ++results;
        check.push_back(report + "=" + std::to_string(results));
    }
    const auto result = RunProgram("/usr/bin/python3", check, scratch.Path());
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

}  // namespace
