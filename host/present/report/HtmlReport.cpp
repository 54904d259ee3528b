/*
 * Builds the HTML report page as one string. It reads the run facts from the stored result
 * document, then writes the head with the inlined style sheet, the run header, the summary table,
 * any run messages, and one section per test. Each test section holds statistics, a chart from
 * TestChart, comparisons and notes. Every writer appends to the same stream in page order. Summary
 * links and test sections share the anchor "test-N". Text from the document or record passes
 * through Esc before it reaches the markup.
 */
#include "host/present/report/HtmlReport.h"

#include <sstream>

#include "host/present/Comparisons.h"
#include "host/present/DisplayText.h"
#include "host/present/SignificanceText.h"
#include "host/present/chart/Figure.h"
#include "host/present/report/ReportStyle.h"
#include "host/present/report/TestCharts.h"

namespace {

// Names longer than this are cut on the page, with the whole name in the tooltip of the chart.
constexpr std::size_t kPageLabelLimit = 200;

std::string Esc(const std::string& text) { return XmlEscaped(text); }

// An absent number gives an empty string, which makes Row and item drop the line entirely.
std::string Shown(const MaybeNumber& number) { return number ? DisplayValue(number->text) : ""; }

// Tests without a significance value show "n/a" rather than an empty cell.
std::string SignificanceText(const TestFacts& test) {
    return test.sig ? FormatSignificance(*test.sig) + " (" + test.sigKind + ")" : "n/a";
}

// Rows with an empty value are skipped, so a test shows only the statistics it actually has.
void Row(std::ostream& out, const std::string& name, const std::string& value) {
    if (!value.empty()) out << "<tr><th>" << Esc(name) << "</th><td>" << Esc(value) << "</td></tr>\n";
}

void WriteHeader(std::ostream& out, const RunFacts& run, const RunRecord& record) {
    // The data file goes into the heading only when it was recorded.
    out << "<header>\n<h1>Nonparametric tests" << (record.dataFile.empty() ? "" : " on " + Esc(record.dataFile)) << "</h1>\n<dl class=\"run\">\n";
    auto item = [&out](const std::string& name, const std::string& value) {
        if (!value.empty()) out << "<dt>" << Esc(name) << "</dt><dd>" << Esc(value) << "</dd>\n";
    };
    // The data file is always listed, saying "not recorded" when empty. Other items drop out when
    // their value is empty.
    item("Data file", record.dataFile.empty() ? "not recorded" : record.dataFile);
    std::string records = Shown(run.recordsRead) + " read";
    // Dropped records are mentioned only when there is a positive count.
    if (run.droppedRecords && run.droppedRecords->value > 0) records += ", " + Shown(run.droppedRecords) + " dropped before the tests";
    // A weighted count is mentioned only when it differs from the read count, since an unweighted
    // run gives equal values.
    if (run.weightedRecords && run.recordsRead && run.weightedRecords->value != run.recordsRead->value)
        records += ", weighted count " + Shown(run.weightedRecords);
    item("Records", records + "; each test's N is what it used");
    item("Command", record.command);
    item("Significance level", DisplayValue(run.sigLevelText));
    item("Confidence level", DisplayValue(run.confidenceLevel));
    item("Missing values", run.missingTreatment == "listwise" ? "listwise deletion" : "excluded test by test");
    // Anything other than None is named through AdjustmentTitle and described as applying across
    // the whole run.
    item("Multiplicity", run.adjustment == Adjustment::None ? "none: each test decided on its own significance"
                                                              : AdjustmentTitle(run.adjustment) + " adjustment over the tests of this run");
    item("Library version", record.libraryVersion);
    item("npar version", record.hostVersion);
    item("Date", record.date);
    out << "</dl>\n</header>\n";
}

void WriteSummary(std::ostream& out, const RunFacts& run) {
    const bool adjusted = run.adjustment != Adjustment::None;
    // The adjusted-significance column appears only when an adjustment was made, and the same flag
    // gates each row's cell so the columns stay aligned.
    out << "<section id=\"summary\">\n<h2>Summary</h2>\n<table class=\"summary\">\n<thead><tr><th>#</th><th>Null hypothesis or estimate</th>"
           "<th>Test</th><th>Sig.</th>"
        << (adjusted ? "<th>Adj. sig.</th>" : "") << "<th>Decision or estimate</th></tr></thead>\n<tbody>\n";
    for (const auto& test : run.tests) {
        const std::string id = "test-" + std::to_string(test.number);
        out << "<tr><td><a href=\"#" << id << "\">" << test.number << "</a></td><td><a href=\"#" << id << "\">" << Esc(test.hypothesis)
            << "</a></td><td>" << Esc(test.testName) << "</td><td class=\"sig\">";
        // Estimate rows leave the Sig. cell empty. Tests show either a formatted significance with
        // its kind underneath, or "n/a".
        if (!test.isEstimate && test.sig) out << FormatSignificance(*test.sig) << "<br><small>" << Esc(test.sigKind) << "</small>";
        if (!test.isEstimate && !test.sig) out << "n/a";
        out << "</td>";
        if (adjusted) out << "<td class=\"num\">" << (test.adjustedSig ? FormatSignificance(*test.adjustedSig) : "") << "</td>";
        std::string outcome = DecisionWords(test);
        // For an estimate, only the first estimate is summarised, as "method: value (lower to
        // upper)".
        if (test.isEstimate)
            outcome = test.estimates.empty() ? "Could not be computed." : test.estimates.front().method + ": " + Shown(test.estimates.front().estimate) +
                                                                           " (" + Shown(test.estimates.front().lower) + " to " +
                                                                           Shown(test.estimates.front().upper) + ")";
        // The decision text also becomes a CSS class, which the style sheet colours as reject,
        // retain, none or failed.
        out << "<td class=\"decision " << Esc(test.decision) << "\">" << Esc(outcome) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n</section>\n";
}

void WriteStatistics(std::ostream& out, const TestFacts& test, const RunFacts& run) {
    out << "<table class=\"stats\">\n";
    std::string fields;
    // Field names are joined with commas, and the label becomes "Fields" when there is more than
    // one.
    for (const auto& field : test.fields) fields += (fields.empty() ? "" : ", ") + field;
    Row(out, test.fields.size() == 1 ? "Field" : "Fields", fields);
    Row(out, "Grouping field", test.groupField);
    std::string groups;
    for (const auto& group : test.groups) groups += (groups.empty() ? "" : ", ") + group;
    Row(out, "Groups", groups);
    Row(out, "N", Shown(test.n));
    if (test.statistic) Row(out, "Statistic", test.statisticName + " = " + Shown(test.statistic));
    Row(out, "Degrees of freedom", Shown(test.df));
    Row(out, "Standardised statistic", Shown(test.standardised));
    Row(out, "Standard error", Shown(test.standardError));
    // Each significance column that holds a value gets its own row.
    for (const auto& significance : test.significances)
        if (significance.value) Row(out, "Significance, " + SignificanceColumnTitle(significance.column), FormatSignificance(*significance.value));
    // The Monte Carlo interval is listed only when both bounds exist.
    if (test.monteCarloLower && test.monteCarloUpper)
        Row(out, "Monte Carlo " + DisplayValue(run.monteCarloLevel) + "% interval",
            FormatSignificance(*test.monteCarloLower) + " to " + FormatSignificance(*test.monteCarloUpper));
    if (test.adjustedSig) Row(out, AdjustmentTitle(run.adjustment) + "-adjusted significance", FormatSignificance(*test.adjustedSig));
    for (const auto& estimate : test.estimates)
        Row(out, estimate.method, "estimate " + Shown(estimate.estimate) + ", " + DisplayValue(run.confidenceLevel) + " interval " +
                                      Shown(estimate.lower) + " to " + Shown(estimate.upper));
    out << "</table>\n";
}

// When TestChart returns nothing, a short note stands in place of the chart.
void WriteChart(std::ostream& out, const TestFacts& test, const ResultDocument& document) {
    const auto figure = TestChart(test, document);
    if (!figure) {
        out << "<p class=\"no-chart\">No chart: the result holds nothing to draw.</p>\n";
        return;
    }
    // RenderSvg produces the markup for the figure. The figure's notes follow as one caption,
    // separated by spaces.
    out << "<figure class=\"chart\">\n" << RenderSvg(*figure);
    if (!figure->notes.empty()) {
        out << "<figcaption>";
        for (const auto& note : figure->notes) out << Esc(note) << ' ';
        out << "</figcaption>\n";
    }
    out << "</figure>\n";
}

void WriteComparisons(std::ostream& out, const TestFacts& test, const ResultDocument& document) {
    // Tests without comparison rows add nothing, not even the heading.
    const auto rows = ReadComparisons(test, document.Fields());
    if (rows.empty()) return;
    out << "<h3>Comparisons</h3>\n<table class=\"comparisons\">\n<thead><tr><th>Procedure</th><th>Samples</th><th>Statistic</th>"
           "<th>Std. error</th><th>Std. statistic</th><th>Sig.</th><th>Adj. sig.</th></tr></thead>\n<tbody>\n";
    for (const auto& row : rows) {
        // By default a row names the pair of samples, joined by an en dash.
        std::string samples = row.sample1 + " \u2013 " + row.sample2;
        if (row.procedure == "stepwise") {
            // a sample in no homogeneous subset is listed alone, with nothing computed
            samples = row.subset.size() == 1 && !row.sig ? "on its own: " : "homogeneous subset: ";
            for (std::size_t k = 0; k < row.subset.size(); ++k) samples += (k ? ", " : "") + row.subset[k];
        }
        out << "<tr><td>" << row.procedure << "</td><td>" << Esc(samples) << "</td><td class=\"num\">" << Shown(row.statistic)
            << "</td><td class=\"num\">" << Shown(row.standardError) << "</td><td class=\"num\">" << Shown(row.standardised)
            << "</td><td class=\"num\">" << (row.sig ? FormatSignificance(*row.sig) : "") << "</td><td class=\"num\">"
            << (row.sigAdjusted ? FormatSignificance(*row.sigAdjusted) : "") << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

// Any type other than helpMessage or warning is shown as an Error.
const char* NoteKind(const std::string& type) {
    if (type == "helpMessage") return "Note";
    if (type == "warning") return "Warning";
    return "Error";
}

// The section id "test-N" is the target of the summary's links, and each section ends with a link
// back to the summary.
void WriteTest(std::ostream& out, const TestFacts& test, const RunFacts& run, const ResultDocument& document) {
    out << "<section class=\"test\" id=\"test-" << test.number << "\">\n<h2>" << test.number << ". " << Esc(test.testName) << "</h2>\n";
    out << "<p class=\"hypothesis\"><strong>" << (test.isEstimate ? "Estimate of" : "Null hypothesis") << ":</strong> "
        << Esc(test.hypothesis) << "</p>\n";
    // Estimates have no decision paragraph. Tests add the significance and level only when a
    // significance exists.
    if (!test.isEstimate)
        out << "<p class=\"decision " << Esc(test.decision) << "\">" << Esc(DecisionWords(test))
            << (test.sig ? " Significance " + Esc(SignificanceText(test)) + ", level " + Esc(DisplayValue(run.sigLevelText)) + "." : "")
            << "</p>\n";
    WriteStatistics(out, test, run);
    WriteChart(out, test, document);
    WriteComparisons(out, test, document);
    if (!test.notes.empty()) {
        out << "<ul class=\"notes\">\n";
        // Each note shows its kind, its text and its code in brackets.
        for (const auto& note : test.notes)
            out << "<li>" << NoteKind(note.type) << ": " << Esc(note.text) << " [" << note.code << "]</li>\n";
        out << "</ul>\n";
    }
    out << "<p><a href=\"#summary\">Back to the summary</a></p>\n</section>\n";
}

}  // namespace

std::string HtmlReport(const std::string& storedDocument, const RunRecord& record) {
    // Per the header contract, this construction throws when the text is not a result document,
    // before anything is written.
    const ResultDocument document(storedDocument);
    // The page label limit is passed in so long names come back already cut for the page.
    const RunFacts run = ReadRunFacts(document, {record.adjustment, record.plan, kPageLabelLimit});
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        << "<title>npar report" << (record.dataFile.empty() ? "" : ": " + Esc(record.dataFile)) << "</title>\n<style>" << kReportStyle
        << "</style>\n</head>\n<body>\n";
    WriteHeader(out, run, record);
    // The summary is still written when there are no tests, as an empty table under this message.
    if (run.tests.empty()) out << "<p>The result document holds no test results.</p>\n";
    WriteSummary(out, run);
    // Messages from the run record come between the summary and the test sections.
    if (!record.messages.empty()) {
        out << "<ul class=\"notes run-messages\">\n";
        for (const auto& message : record.messages) out << "<li>" << Esc(message) << "</li>\n";
        out << "</ul>\n";
    }
    for (const auto& test : run.tests) WriteTest(out, test, run, document);
    out << "</body>\n</html>\n";
    return out.str();
}
