#pragma once
// Turns the command line's short analysis description into the parameter document
// (docs/parameters.md) that the library reads.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct AnalysisRequest {
    std::vector<std::string> oneSample, related, independent;
    std::string group, caseId;
    // The two groups' category values for the two-group independent-samples tests; empty: the
    // grouping field's own two categories.
    std::vector<std::string> groups;
    std::string tests = "auto";  // "auto" or a comma-separated list of test entry names
    std::optional<double> sig, confidence;
    std::string missing, userMissing;  // "" leaves the library's default
    // Test options (TestOptions.h) in the order given: option name and value ("" for a flag).
    std::vector<std::pair<std::string, std::string>> testOptions;
};

// Thrown for a request that cannot be expressed (unknown test name, family without a test, ...).
// The message names the offending value and lists what would be accepted.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string BuildParameterDocument(const AnalysisRequest& request);

// The test entry names "--tests" accepts, one-sample first, in the library's order.
const std::vector<std::string>& TestEntryNames();

// The readable name of each family's tests ("wilcoxon", "mann-whitney"), in family order, for
// help texts: "one-sample: binomial, chisq, ...".
std::vector<std::string> TestAliasLines();

// A test entry in the user's words: "wilcoxon (OWilcoxonSignedRanks)".
std::string EntryInWords(const std::string& entry);
