#pragma once
// Shared mechanics of the cross-checks: run `npar` on a data set, read the stored result
// document, and compute the same quantities with R or SciPy on the same data.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/present/ResultDocument.h"

namespace crosscheck {

// A text written to a temporary file (a parameter document, say), removed with the object.
class TemporaryText {
public:
    TemporaryText(const std::string& text, const std::string& suffix);
    ~TemporaryText();
    TemporaryText(const TemporaryText&) = delete;
    TemporaryText& operator=(const TemporaryText&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The path of a file in examples/.
std::string Example(const std::string& name);

// R lines that read examples/<data> and leave in `x` the values of `field` as npar counts them:
// missing values and weights below 0.5 dropped, each value repeated by its rounded weight
// (`weight` "" for none).
std::string RWeightedValues(const std::string& data, const std::string& field, const std::string& weight);

// True when /usr/bin/Rscript (or, for SciPy, Debian's /usr/bin/python3 with scipy) can run.
bool HaveR();
bool HaveSciPy();

// Runs an R script (or a Python script with SciPy) and returns every number it printed; fails
// the test with the script's errors when it does not exit cleanly. Print with sprintf("%.17g").
std::vector<double> RunR(const std::string& script);
std::vector<double> RunSciPy(const std::string& script);
// What an R script printed, as text.
std::string RunRText(const std::string& script);

// One `npar run --out <temporary folder> --quiet <arguments>`: its exit code, what it printed, and
// the stored document read back (null when none was written).
struct NparRun {
    int exitCode = -1;
    std::string output;
    std::unique_ptr<ResultDocument> document;
};
NparRun RunNpar(const std::vector<std::string>& arguments);

// The one result of `algorithm` (its Condition naming `field` first) that `run` stored; null, with the test failed and the
// run's output given, when it stored no document or not exactly one such result.
const AlgorithmResult* SingleResult(const NparRun& run, const std::string& algorithm, const std::string& field);

// A number of a result table ("StatisticsResult/TestStatistic"); fails the test when absent.
double Number(const AlgorithmResult& result, const std::string& path);

// |actual - expected| <= relative * |expected|, reported with both values at full precision.
::testing::AssertionResult RelativelyNear(double actual, double expected, double relative);

}  // namespace crosscheck

// Skips the test with the reason when R is not installed.
#define NPAR_REQUIRE_R()                                                                       \
    if (!crosscheck::HaveR())                                                                  \
    GTEST_SKIP() << "Rscript not found at /usr/bin/Rscript (Debian package r-base-core); "    \
                    "the comparison with R cannot run"

// Skips the test with the reason when Debian's python3 with SciPy is not installed.
#define NPAR_REQUIRE_SCIPY()                                                                   \
    if (!crosscheck::HaveSciPy())                                                              \
    GTEST_SKIP() << "SciPy not found for /usr/bin/python3 (Debian package python3-scipy); "   \
                    "the comparison with SciPy cannot run"
