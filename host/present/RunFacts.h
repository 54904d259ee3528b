#pragma once
// Each test of a stored result as names and numbers: read once from the document and shared by
// the summary, the tidy results and the report, so all three say the same.

#include <optional>
#include <string>
#include <vector>

#include "host/present/Multiplicity.h"
#include "host/present/ResultDocument.h"

// A number as the document wrote it. `text` is the document's own digits, so tidy results copy
// them exactly; `lowerBound` marks a value written ">0.2" (the true value lies above it).
struct Number {
    double value = 0;
    std::string text;
    bool lowerBound = false;
};
using MaybeNumber = std::optional<Number>;

// A finite number, or one written with a leading ">"; nothing for "__MISSING__", "" and the rest.
MaybeNumber ReadNumber(const std::string& text);

struct SignificanceValue {
    std::string column;  // "exact_2", "exact_1", "asymptotic_2", "asymptotic_1", "fisher_exact", "monte_carlo"
    MaybeNumber value;
};

struct EstimateValue {
    std::string method;
    MaybeNumber estimate, lower, upper;
};

struct NoteLine {
    int code = 0;
    std::string type;  // "error", "warning" or "helpMessage"
    std::string text;  // in words, fields and categories by name
    bool allIsWell = false;  // says only that nothing is wrong
};

struct TestFacts {
    int number = 0;  // 1, 2, ... in the order the tests were asked for
    std::size_t documentPosition = 0;  // 1, 2, ... in the stored document
    const AlgorithmResult* result = nullptr;
    std::string key, testName, hypothesis;
    bool isEstimate = false;
    std::vector<std::string> fields;  // the tested fields, the grouping field left out
    std::string groupField;
    std::vector<std::string> groups;  // the groups compared, by name
    MaybeNumber n, statistic, df, standardised, standardError;
    std::string statisticName;
    std::vector<SignificanceValue> significances;  // every one the test reported
    MaybeNumber sig;                               // the one the decision is based on
    std::string sigColumn, sigKind;
    MaybeNumber monteCarloLower, monteCarloUpper;
    std::optional<double> adjustedSig;
    // "reject", "retain", "none" (no significance to decide on), "failed"; "" for estimates.
    std::string decision;
    std::string reason;  // why there is no decision, or why the test failed
    std::vector<EstimateValue> estimates;
    std::vector<NoteLine> notes;
};

struct RunFacts {
    double sigLevel = 0.05;
    std::string sigLevelText, confidenceLevel, monteCarloLevel, missingTreatment;
    Adjustment adjustment = Adjustment::None;
    MaybeNumber recordsRead, weightedRecords, droppedRecords, badWeightRecords;
    std::vector<TestFacts> tests;  // in the order asked for
};

struct FactOptions {
    Adjustment adjustment = Adjustment::None;  // decide on significances adjusted over the run's tests
    std::string plan;                          // the run's plan: tests in the order asked (else document order)
    std::size_t labelLimit = std::string::npos;  // longer field and category names are shortened
};

// The facts of every result of `document`.
RunFacts ReadRunFacts(const ResultDocument& document, const FactOptions& options = {});
