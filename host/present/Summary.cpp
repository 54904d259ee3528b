/*
 * Prints the plain-text summary of a stored result document. PrintSummary reads the document into
 * RunFacts once and hands the same facts to each section in turn: records, hypothesis tests,
 * statistics, multiple comparisons, intervals and notes. Each section gathers its rows first and
 * prints nothing, not even its heading, when it has none, so a run with only estimates shows no
 * hypothesis table. All tables go through PrintTable, so each row's cells must line up with that
 * section's columns.
 */
#include "host/present/Summary.h"

#include <cstdio>

#include "host/present/Comparisons.h"
#include "host/present/DisplayText.h"
#include "host/present/MessageCatalogue.h"
#include "host/present/SignificanceText.h"
#include "host/present/TextTable.h"

namespace {

// Tables get an empty cell for a missing number; Count below gives prose words instead.
std::string Shown(const MaybeNumber& number) { return number ? DisplayValue(number->text) : ""; }

std::string Count(const MaybeNumber& number) { return number ? DisplayValue(number->text) : "an unknown number of"; }

void PrintRecords(std::ostream& out, const RunFacts& run) {
    // With no count of records read, the whole line is left out.
    if (!run.recordsRead) return;
    out << "Records: " << Count(run.recordsRead) << " read";
    // The dropped clause appears only for a positive count, and the bad-weight part inside it only
    // when that count is positive too.
    if (run.droppedRecords && run.droppedRecords->value > 0) {
        out << ", " << Count(run.droppedRecords) << " dropped before the tests ("
            << (run.missingTreatment == "listwise" ? "listwise deletion or an unusable weight" : "an unusable weight")
            << (run.badWeightRecords && run.badWeightRecords->value > 0 ? "; " + Count(run.badWeightRecords) + " with an unusable weight" : "")
            << ")";
    }
    // The weighted count is shown only where it differs from the records read, e.g. 120 records
    // read with a weighted count of 118.5.
    if (run.weightedRecords && run.recordsRead && run.weightedRecords->value != run.recordsRead->value)
        out << "; weighted count " << Count(run.weightedRecords);
    out << ". Each test's N counts the records it used"
        << (run.missingTreatment == "listwise" ? "." : ", without those missing one of its fields.") << "\n\n";
}

std::string SignificanceCell(const TestFacts& test, const RunFacts& run) {
    // No decided significance gives "n/a"; otherwise the value comes first and its kind in
    // parentheses after the "\n", which PrintTable turns into a second line of the cell.
    if (!test.sig) return "n/a";
    std::string kind = test.sigKind;
    // The Monte Carlo interval is added only when both bounds are known.
    if (test.monteCarloLower && test.monteCarloUpper)
        kind += ", " + DisplayValue(run.monteCarloLevel) + "% interval " + FormatSignificance(*test.monteCarloLower) +
                " to " + FormatSignificance(*test.monteCarloUpper);
    return FormatSignificance(*test.sig) + "\n(" + kind + ")";
}

void PrintHypothesisTests(std::ostream& out, const RunFacts& run) {
    const bool adjusted = run.adjustment != Adjustment::None;
    std::vector<std::vector<std::string>> rows;
    for (const auto& test : run.tests) {
        // Estimates have no decision and appear in the interval section instead.
        if (test.isEstimate) continue;
        std::vector<std::string> row = {std::to_string(test.number), test.hypothesis, test.testName, SignificanceCell(test, run)};
        // This cell and its column below are added under the same condition, so every cell stays
        // under its title.
        if (adjusted) row.push_back(test.adjustedSig ? FormatSignificance(*test.adjustedSig) : "n/a");
        row.push_back(DecisionWords(test));
        rows.push_back(row);
    }
    if (rows.empty()) return;
    out << "Hypothesis test summary (significance level " << DisplayValue(std::to_string(run.sigLevel));
    if (adjusted) out << "; decided on significances adjusted by " << AdjustmentTitle(run.adjustment) << " over the tests of this run";
    out << ")\n\n";
    std::vector<TextColumn> columns = {{"#", 3}, {"Null hypothesis", 34}, {"Test", 22}, {"Sig.", 14}};
    if (adjusted) columns.push_back({"Adj. sig.", 9});
    columns.push_back({"Decision", 22});
    PrintTable(out, columns, rows);
    out << '\n';
}

std::string StatisticCell(const TestFacts& test) {
    return test.statistic ? test.statisticName + " = " + Shown(test.statistic) : "";
}

std::string SignificancesCell(const TestFacts& test) {
    std::string text;
    for (const auto& significance : test.significances)
        if (significance.value)
            text += (text.empty() ? "" : "\n") + SignificanceColumnTitle(significance.column) + " " +
                    FormatSignificance(*significance.value);
    return text;
}

void PrintStatistics(std::ostream& out, const RunFacts& run) {
    std::vector<std::vector<std::string>> rows;
    // Failed tests and estimates get no row here.
    for (const auto& test : run.tests)
        if (!test.isEstimate && test.decision != "failed")
            rows.push_back({std::to_string(test.number), Shown(test.n), StatisticCell(test), Shown(test.df),
                            Shown(test.standardised), SignificancesCell(test)});
    if (rows.empty()) return;
    out << "Test statistics\n\n";
    PrintTable(out, {{"#", 3}, {"N", 7}, {"Statistic", 26}, {"df", 4}, {"Std. stat.", 10}, {"Significances reported", 34}},
               rows);
    out << '\n';
}

// A pair differs when its adjusted significance is below the level; a subset of several samples
// does not differ within itself, a sample alone differs from every subset.
std::vector<std::string> ComparisonLine(const ComparisonRow& row, double sigLevel) {
    const std::string adjusted = row.sigAdjusted ? FormatSignificance(*row.sigAdjusted) : "";
    if (row.procedure == "pairwise") {
        // With no adjusted significance there is no decision and the last cell stays empty. The
        // comparison is strict: at level 0.05 an adjusted 0.03 reads "Differ.", while 0.05 itself
        // reads "Do not differ.".
        const bool differ = row.sigAdjusted && row.sigAdjusted->value < sigLevel;
        return {std::to_string(row.test), "pair", row.sample1 + " - " + row.sample2, adjusted,
                row.sigAdjusted ? (differ ? "Differ." : "Do not differ.") : ""};
    }
    // Any procedure other than "pairwise" is shown as a subset, its samples joined by commas.
    std::string samples;
    for (const auto& sample : row.subset) samples += (samples.empty() ? "" : ", ") + sample;
    return {std::to_string(row.test), "subset", samples, adjusted,
            row.subset.size() > 1 ? "Homogeneous subset." : "On its own."};
}

void PrintComparisons(std::ostream& out, const RunFacts& run, const FieldDictionary& fields) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& test : run.tests)
        for (const auto& row : ReadComparisons(test, fields)) rows.push_back(ComparisonLine(row, run.sigLevel));
    if (rows.empty()) return;
    out << "Multiple comparisons (significances adjusted within each test)\n\n";
    PrintTable(out, {{"#", 3}, {"Kind", 6}, {"Samples", 36}, {"Adj. sig.", 9}, {"Decision", 22}}, rows);
    out << '\n';
}

void PrintIntervals(std::ostream& out, const RunFacts& run) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& test : run.tests) {
        if (!test.isEstimate) continue;
        // An estimate with no values still gets a row, saying either that no interval was asked
        // for or why it could not be computed.
        if (test.estimates.empty())
            rows.push_back({std::to_string(test.number), test.hypothesis,
                            test.reason.empty() ? "No interval requested." : "Could not be computed: " + test.reason});
        for (const auto& estimate : test.estimates)
            rows.push_back({std::to_string(test.number), test.hypothesis, estimate.method, Shown(estimate.estimate),
                            Shown(estimate.lower), Shown(estimate.upper)});
    }
    if (rows.empty()) return;
    out << "Confidence interval summary (confidence level " << DisplayValue(run.confidenceLevel) << ")\n\n";
    PrintTable(out, {{"#", 3}, {"Estimate of", 36}, {"Method", 24}, {"Estimate", 10}, {"Lower", 10}, {"Upper", 10}},
               rows);
    out << '\n';
}

const char* NoteKind(const std::string& type) {
    // Any type other than helpMessage or warning is shown as an error.
    if (type == "helpMessage") return "note";
    if (type == "warning") return "warning";
    return "error";
}

void PrintNotes(std::ostream& out, const RunFacts& run, const std::vector<HostMessage>& messages, bool verbose) {
    std::vector<std::string> lines;
    for (const auto& message : messages)
        lines.push_back(std::string(message.type == kMessageError ? "Error" : "Warning") + ": " +
                        MessageText(message.code, message.args) + " [" + std::to_string(message.code) + "]");
    for (const auto& test : run.tests)
        for (const auto& note : test.notes) {
            // Notes that only say all is well appear only in verbose mode.
            if (note.allIsWell && !verbose) continue;
            if (note.type == "error" && note.text == test.reason) continue;  // already the test's decision
            lines.push_back("Test " + std::to_string(test.number) + ", " + NoteKind(note.type) + ": " + note.text + " [" +
                            std::to_string(note.code) + "]");
        }
    if (lines.empty()) return;
    out << "Warnings and notes\n\n";
    for (const auto& line : lines) PrintListItem(out, line);
    out << '\n';
}

}  // namespace

void PrintSummary(std::ostream& out, const std::string& storedDocument, const std::vector<HostMessage>& messages,
                  const SummaryOptions& options) {
    const ResultDocument document(storedDocument);
    FactOptions facts = options.facts;
    // The screen label limit replaces whatever the caller's options gave, so names are shortened
    // the same way on every call.
    facts.labelLimit = kScreenLabelLimit;
    const RunFacts run = ReadRunFacts(document, facts);
    PrintRecords(out, run);
    // The sections below are still called; each returns without output when it has no rows.
    if (run.tests.empty()) out << "The result document holds no test results.\n\n";
    PrintHypothesisTests(out, run);
    PrintStatistics(out, run);
    PrintComparisons(out, run, document.Fields());
    PrintIntervals(out, run);
    PrintNotes(out, run, messages, options.verbose);
}
