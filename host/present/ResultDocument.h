#pragma once
// Reading the stored result document: fields, one entry per test result, and the tables' values.

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/present/ConditionTexts.h"

// One message of a test's "WarningMessages" table.
struct TestNote {
    int code = 0;
    std::string type;                 // "error", "warning" or "helpMessage"
    std::vector<std::string> params;  // positional ones, then the named ones' values
};

// One Algorithm element.
struct AlgorithmResult {
    std::string name, type, classification, decision;  // decision is empty for estimates
    std::string conditionKey;
    std::vector<std::string> placeholders;  // "%0", "%1", ... in order
    std::vector<TestNote> notes;
    pugi::xml_node element;
};

class ResultDocument {
public:
    // Throws std::runtime_error naming what is wrong when `text` is not a result document.
    explicit ResultDocument(const std::string& text);
    ResultDocument(const ResultDocument&) = delete;
    ResultDocument& operator=(const ResultDocument&) = delete;

    const FieldDictionary& Fields() const { return fields_; }
    const std::vector<AlgorithmResult>& Algorithms() const { return algorithms_; }
    // Attributes of NonParametricTests ("sigLevel", "confidenceLevel", ...); "" when absent.
    std::string TestsAttribute(const char* name) const;
    // The StatXML root, for the parts outside the tests (counts, header, field information).
    pugi::xml_node Root() const { return doc_.child("StatXML"); }

private:
    pugi::xml_document doc_;
    pugi::xml_node tests_;
    FieldDictionary fields_;
    std::vector<AlgorithmResult> algorithms_;
};

// The value of an Attribute reached through nested StructuredTables, e.g.
// "StatisticsResult/MaximumPossible/AsymptoticSig2Tailed"; nothing when a step is absent.
std::optional<std::string> TableValue(pugi::xml_node algorithm, std::string_view path);

// The cells of a SimpleTable reached through StructuredTables ("TwoClassComparison/Content"):
// one vector per Row, cells split at ";". Empty when the table is absent.
std::vector<std::vector<std::string>> SimpleTableRows(pugi::xml_node algorithm, std::string_view path);

// The significance a hypothesis test based its decision on, and what kind it is.
struct Significance {
    std::string value;  // as written ("0.0123", ">0.2", "__MISSING__")
    std::string kind;   // "asymptotic, 2-sided", "exact, 1-sided", "Monte Carlo", ...
    std::string path;   // where it was found, "StatisticsResult/ExactSig2Tailed"
};
std::optional<Significance> DecidingSignificance(const AlgorithmResult& result);

// The estimates with confidence bounds of an estimate result, one row per method.
struct IntervalRow {
    std::string method, estimate, lower, upper;
};
std::vector<IntervalRow> Intervals(const AlgorithmResult& result);
