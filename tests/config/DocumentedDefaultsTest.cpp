// docs/parameters.md states the defaults the library takes: each documented default must be the
// value of the shared table, so a change to one without the other fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "algcore/NumberText.h"
#include "config/OptionDefaults.h"

namespace {

namespace d = option_defaults;

// Numbers go through the library's own NumberToText, so the document must spell a value exactly as
// the library writes it.
std::string Text(double value) { return NumberToText(value); }
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(const char* value) { return value; }

struct Documented {
    std::string row;    // what identifies the option's table row ("`nsample`")
    std::string value;  // the default, as the row must name it
};

// The path comes from NPAR_SOURCE_DIR; an unopenable file gives an empty list rather than an
// error, which the ASSERT at the top of the test catches.
std::vector<std::string> DocumentLines() {
    std::ifstream in(std::string(NPAR_SOURCE_DIR) + "/docs/parameters.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DocumentedDefaults, AreTheLibrarysDefaults) {
    // Rows starting "| |" continue the option named on an earlier row, so their keys need more
    // text to be unique: catVarClassFormation appears for both OBinomial and ORuns and is told
    // apart by its trailing words. Because the first matching line is taken, each key must not
    // match an earlier row of the document.
    const Documented cases[] = {
        {"| `sigLevel` |", Text(d::kSigLevel)},
        {"| `confidenceLevel` |", Text(d::kConfidenceLevel)},
        {"| `ksSimCILevel` |", Text(d::kKsSimCILevel)},
        {"| `OBinomial` | `testProbability` |", Text(d::kTestProbability)},
        {"| | `catVarClassFormation` | string | categorical field: `getFromData`", Text(d::kBinomialCategories)},
        {"| | `contVarClassFormation` | string | continuous field: `sampleMidPoint`", Text(d::kBinomialCut)},
        {"`isDoClopperPearson`", Text(d::kInterval)},
        {"| `OChiSquare` | `classFormation` |", Text(d::kChiSquareCategories)},
        {"| `ORuns` | `contVarClassFormation` |", Text(d::kRunsCut)},
        {"| | `catVarClassFormation` | string | categorical field: `getFromData` (the first value", Text(d::kRunsCategories)},
        {"| `OKolmogorovSmirnovNormal` | `isUseSample` |", Text(d::kUseSample)},
        {"| `OLillieforsNormal`, `OLillieforsUniform`, `OLillieforsExponential` | `isUseSample` |", Text(d::kUseSample)},
        {"| | `nsample` |", std::to_string(d::kMonteCarloSamples)},
        {"| | `seed` |", std::to_string(d::kSeed)},
        {"| `OWilcoxonSignedRanks` | `userSpecifyTestValue` |", Text(d::kUserSpecifyTestValue)},
        {"| | `testValue` |", Text(d::kTestValue)},
        {"| `RMcNemar` | `classFormation` |", Text(d::kPairedCategories)},
        {"| `RFriedmansTwoWayByRanks`, `RKendallsCoefficient` | `typeOfMultipleComparison` |", Text(d::kComparisons)},
        {"| | `orderOfHypotheses` |", Text(d::kOrder)},
        {"| `IKMedian` | `userSpecifyMedian` |", Text(d::kUserSpecifyMedian)},
        {"| `IKMedian`, `IKruskalWallis`, `IJonckheereTerpstra` | `userSpecifyGroupRange` |", Text(d::kUserSpecifyGroupRange)},
        {"| | `userSpecifyNumberOfOutliers` |", Text(d::kUserSpecifyOutliers)},
    };
    const std::vector<std::string> lines = DocumentLines();
    ASSERT_FALSE(lines.empty()) << "docs/parameters.md not found";
    for (const Documented& c : cases) {
        const std::string* row = nullptr;
        // Only the first line containing the key is checked; a later duplicate row is never looked
        // at.
        for (const std::string& line : lines) {
            if (line.find(c.row) != std::string::npos) {
                row = &line;
                break;
            }
        }
        ASSERT_NE(row, nullptr) << "no row " << c.row;
        // "default `0.5`", "`pairWise` (default)", "`false` (default)" or "(... , default)".
        const std::string value = "`" + c.value + "`";
        // For a value written 0.5, the accepted forms are "default `0.5`", "`0.5` (default",
        // "default all `0.5`", or "`0.5` (" together with ", default)" anywhere in the same row.
        // The two parts of the last form need not be adjacent.
        const bool stated = row->find("default " + value) != std::string::npos || row->find(value + " (default") != std::string::npos ||
                            row->find("default all " + value) != std::string::npos ||
                            (row->find(value + " (") != std::string::npos && row->find(", default)") != std::string::npos);
        EXPECT_TRUE(stated) << c.row << " does not state the default " << value << ":\n" << *row;
    }
}

}  // namespace
