#include "host/present/Summary.h"

#include <cstdio>
#include <set>

#include "host/present/ConditionTexts.h"
#include "host/present/DisplayText.h"
#include "host/present/MessageCatalogue.h"
#include "host/input/NumberText.h"
#include "host/present/ResultDocument.h"
#include "host/present/TextTable.h"

namespace {

// Codes whose parameter is a field's position, which the dictionary turns into its name.
bool NamesFieldByPosition(int code) {
    static const std::set<int> codes = {220204, 220304, 220714, 220715, 220815, 220915, 221004, 221114, 221115,
                                        221303, 221404, 221503, 221710, 221804, 221904, 222012, 222013, 222109,
                                        222110, 222217, 222218, 222317, 222318, 222404, 222504, 222604};
    return codes.count(code) > 0;
}

std::string NoteText(const TestNote& note, const FieldDictionary& fields) {
    std::vector<std::string> params = note.params;
    if (NamesFieldByPosition(note.code))
        for (auto& param : params) {
            double index = 0;
            const auto found = ParseNumber(param, index) ? fields.names.find(static_cast<long>(index)) : fields.names.end();
            if (found != fields.names.end()) param = found->second;
        }
    return MessageText(note.code, params);
}

// p-values keep four decimals, smaller ones three significant digits, so none reads as zero.
std::string FormatSignificance(const std::string& text) {
    if (!text.empty() && text[0] == '>') return ">" + FormatSignificance(text.substr(1));
    double value = 0;
    if (!ParseNumber(text, value)) return DisplayValue(text);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, value >= 0.001 || value == 0 ? "%.4f" : "%.3g", value);
    return buffer;
}

const TestNote* FirstError(const AlgorithmResult& result) {
    for (const auto& note : result.notes)
        if (note.type == "error") return &note;
    return nullptr;
}

std::string DecisionText(const AlgorithmResult& result, const FieldDictionary& fields) {
    if (result.decision == "reject") return "Reject the null hypothesis.";
    if (result.decision == "retain") return "Retain the null hypothesis.";
    const TestNote* error = FirstError(result);
    return "The test could not run" + (error ? ": " + NoteText(*error, fields) : std::string("."));
}

std::string SignificanceCell(const AlgorithmResult& result) {
    const auto significance = DecidingSignificance(result);
    if (!significance || significance->value == "__MISSING__") return "n/a";
    return FormatSignificance(significance->value) + "\n(" + significance->kind + ")";
}

void PrintHypothesisTests(std::ostream& out, const ResultDocument& document) {
    std::vector<std::vector<std::string>> rows;
    const auto& algorithms = document.Algorithms();
    for (size_t k = 0; k < algorithms.size(); ++k) {
        const auto& result = algorithms[k];
        if (result.type == "confidence_interval") continue;
        rows.push_back({std::to_string(k + 1), HypothesisText(result.conditionKey, result.placeholders, document.Fields()),
                        TestDisplayName(result.name), SignificanceCell(result), DecisionText(result, document.Fields())});
    }
    if (rows.empty()) return;
    out << "Hypothesis test summary (significance level " << DisplayValue(document.TestsAttribute("sigLevel"))
        << ")\n\n";
    PrintTable(out, {{"#", 3}, {"Null hypothesis", 36}, {"Test", 24}, {"Sig.", 14}, {"Decision", 22}}, rows);
    out << '\n';
}

void PrintIntervals(std::ostream& out, const ResultDocument& document) {
    std::vector<std::vector<std::string>> rows;
    const auto& algorithms = document.Algorithms();
    for (size_t k = 0; k < algorithms.size(); ++k) {
        const auto& result = algorithms[k];
        if (result.type != "confidence_interval") continue;
        const std::string what = HypothesisText(result.conditionKey, result.placeholders, document.Fields());
        const auto intervals = Intervals(result);
        if (intervals.empty()) {
            const TestNote* error = FirstError(result);
            rows.push_back({std::to_string(k + 1), what,
                            error ? "Could not be computed: " + NoteText(*error, document.Fields()) : "No interval requested."});
        }
        for (const auto& interval : intervals)
            rows.push_back({std::to_string(k + 1), what, interval.method, DisplayValue(interval.estimate),
                            DisplayValue(interval.lower), DisplayValue(interval.upper)});
    }
    if (rows.empty()) return;
    out << "Confidence interval summary (confidence level " << DisplayValue(document.TestsAttribute("confidenceLevel"))
        << ")\n\n";
    PrintTable(out, {{"#", 3}, {"Estimate of", 36}, {"Method", 24}, {"Estimate", 10}, {"Lower", 10}, {"Upper", 10}},
               rows);
    out << '\n';
}

const char* NoteKind(const std::string& type) {
    if (type == "helpMessage") return "note";
    if (type == "warning") return "warning";
    return "error";
}

void PrintNotes(std::ostream& out, const ResultDocument& document, const std::vector<HostMessage>& messages) {
    std::vector<std::string> lines;
    for (const auto& message : messages)
        lines.push_back(std::string(message.type == kMessageError ? "Error" : "Warning") + ": " +
                        MessageText(message.code, message.args) + " [" + std::to_string(message.code) + "]");
    const auto& algorithms = document.Algorithms();
    for (size_t k = 0; k < algorithms.size(); ++k)
        for (const auto& note : algorithms[k].notes)
            if (&note != FirstError(algorithms[k]))  // that one is already the test's decision
                lines.push_back("Test " + std::to_string(k + 1) + ", " + NoteKind(note.type) + ": " +
                                NoteText(note, document.Fields()) + " [" + std::to_string(note.code) + "]");
    if (lines.empty()) return;
    out << "Warnings and notes\n\n";
    for (const auto& line : lines) PrintListItem(out, line);
    out << '\n';
}

}  // namespace

void PrintSummary(std::ostream& out, const std::string& storedDocument, const std::vector<HostMessage>& messages) {
    const ResultDocument document(storedDocument);
    if (document.Algorithms().empty()) out << "The result document holds no test results.\n\n";
    PrintHypothesisTests(out, document);
    PrintIntervals(out, document);
    PrintNotes(out, document, messages);
}
