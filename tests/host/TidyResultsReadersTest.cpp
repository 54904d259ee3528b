// The tidy results as R and pandas read them, compared value for value with the stored document
// (pandas needs float_precision="round_trip" for the last digit; its default parser may differ).

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <sstream>

#include "ProgramRunner.h"

namespace {

// Each reader prints its six value cells in this order after document_position, and
// CompareWithDocument reads cell c + 1 as kColumns[c], so the R script, the pandas script and this
// list must keep the same order.
const std::vector<std::string> kColumns = {"n", "statistic", "sig", "estimate", "lower", "upper"};

// Where each column's value lies in an Algorithm element of these one-sample tests.
const std::map<std::string, std::string> kPaths = {
    {"n", "StructuredTable[@name='StatisticsResult']/Attribute[@name='TotalN']"},
    {"statistic", "StructuredTable[@name='StatisticsResult']/Attribute[@name='TestStatistic']"},
    {"sig", "StructuredTable[@name='StatisticsResult']/Attribute[@name='AsymptoticSig2Tailed']"},
    {"estimate", "StructuredTable[@name='ClopperPearson']/Attribute[@name='Estimate']"},
    {"lower", "StructuredTable[@name='ClopperPearson']/StructuredTable/Attribute[@name='Lower']"},
    {"upper", "StructuredTable[@name='ClopperPearson']/StructuredTable/Attribute[@name='Upper']"},
};

// Lines "document_position|n|statistic|sig|estimate|lower|upper", NA for a missing value.
const char* const kRReader = R"(
show <- function(d) {
  stopifnot(is.numeric(d$n), is.numeric(d$statistic), is.numeric(d$sig), is.logical(d$sig_is_lower_bound))
  f <- function(x) ifelse(is.na(x), "NA", sprintf("%.17g", x))
  for (i in seq_len(nrow(d)))
    cat(paste(d$document_position[i], f(d$n[i]), f(d$statistic[i]), f(d$sig[i]), f(d$estimate[i]),
              f(d$lower[i]), f(d$upper[i]), sep = "|"), "\n", sep = "")
}
args <- commandArgs(trailingOnly = TRUE)
if (args[1] == "csv") show(read.csv("r.csv")) else show(jsonlite::fromJSON("r.json")$tests)
)";

// Reads only r.csv, and checks that every non-missing sig_is_lower_bound value arrived as a Python
// bool. repr(float(x)) prints the shortest digits that give back the same double, so strtod on the
// other side recovers the exact value; None and NaN become NA.
const char* const kPandasReader = R"(
import math, pandas
d = pandas.read_csv("r.csv", float_precision="round_trip")
assert d["sig_is_lower_bound"].dropna().map(type).eq(bool).all()
f = lambda x: "NA" if x is None or (isinstance(x, float) and math.isnan(x)) else repr(float(x))
for _, r in d.iterrows():
    print("|".join([str(r["document_position"])] + [f(r[c]) for c in ["n", "statistic", "sig", "estimate", "lower", "upper"]]))
)";

// Runs "command -v" through the shell, which finds a bare name on PATH and also accepts an
// absolute path; a zero exit status means the program exists.
bool Have(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

// Each line holds seven '|' cells. The first is a 1-based position among all Algorithm elements in
// document order, so "2|..." is checked against the second Algorithm. Each column's element is
// found through kPaths relative to that Algorithm: a missing element must read NA, and a present
// one must parse to the same double as its value attribute.
void CompareWithDocument(const std::string& lines, const std::string& documentText, const std::string& reader) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(documentText.c_str()));
    const auto algorithms = document.select_nodes("//Algorithm");
    std::istringstream in(lines);
    std::size_t rows = 0;
    for (std::string line; std::getline(in, line); ++rows) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
        // getline with '|' drops an empty last cell, so "a|" splits into one cell; readers write
        // NA rather than an empty cell, which keeps the count at seven.
        ASSERT_EQ(cells.size(), 7u) << reader << ": " << line;
        // stoul throws on a non-numeric position, which fails the test with an exception rather
        // than an assertion message.
        const std::size_t position = std::stoul(cells[0]);
        // Rejects position 0 before position - 1 is used as an index, where it would wrap around.
        ASSERT_TRUE(position >= 1 && position <= algorithms.size()) << reader << ": " << line;
        const pugi::xml_node algorithm = algorithms[position - 1].node();
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            const auto attribute = algorithm.select_node(kPaths.at(kColumns[c]).c_str()).node();
            const std::string shown = cells[c + 1];
            if (!attribute) {
                EXPECT_EQ(shown, "NA") << reader << " row " << position << " " << kColumns[c];
                continue;
            }
            ASSERT_NE(shown, "NA") << reader << " row " << position << " " << kColumns[c];
            // Exact equality is intended: both readers print enough digits to round-trip, so any
            // lost digit shows as a mismatch.
            EXPECT_EQ(std::strtod(shown.c_str(), nullptr), std::strtod(attribute.attribute("value").value(), nullptr))
                << reader << " row " << position << " " << kColumns[c];
        }
    }
    // Catches a reader that drops or adds rows; the per-line checks alone would pass a short
    // output.
    EXPECT_EQ(rows, algorithms.size()) << reader << ": one row per test";
}

// Both npar runs write into the same out folder, so the document read afterwards comes from the
// r.json run; r.csv is compared against it on the assumption that both runs store the same values.
TEST(TidyResultsReaders, RAndPandasReadTheDocumentsValues) {
    if (!Have("Rscript") || !Have("/usr/bin/python3")) GTEST_SKIP() << "Rscript or /usr/bin/python3 is not installed";
    const ScratchFolder folder;
    const std::string examples = std::string(NPAR_SOURCE_DIR) + "/examples/";
    for (const char* results : {"r.csv", "r.json"}) {
        const auto run = RunProgram(NPAR_BINARY_DIR "/bin/npar",
                                    {"run", "--data", examples + "warpbreaks.csv", "--params", examples + "warpbreaks_onesample.xml",
                                     "--out", "out", "--results", results, "--quiet"},
                                    folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const std::string document = ReadWhole(folder.Path() / "out/StatXML/NPARstatxml.xml");
    // The scripts open r.csv and r.json by relative name, so they are written into the folder that
    // is also the readers' working directory.
    WriteWhole(folder.Path() / "read.R", kRReader);
    WriteWhole(folder.Path() / "read.py", kPandasReader);
    // The R script is run once for each format, chosen by its first argument; args.back() ("csv",
    // "json" or "read.py") labels each reader in failure messages.
    for (const auto& [reader, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"/usr/bin/Rscript", {"read.R", "csv"}}, {"/usr/bin/Rscript", {"read.R", "json"}}, {"/usr/bin/python3", {"read.py"}}}) {
        const auto read = RunProgram(reader, args, folder.Path());
        ASSERT_EQ(read.exitCode, 0) << reader << " " << args.back() << ": " << read.err;
        CompareWithDocument(read.out, document, reader + " " + args.back());
    }
}

}  // namespace
