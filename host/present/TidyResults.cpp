/*
 * Builds the tidy tests, comparisons and intervals tables from RunFacts and writes them as CSV or
 * as one JSON document. TestColumns pairs each column name of the tests table with a function that
 * fills its cell, so header order and row order come from one list. The comparisons and intervals
 * tables carry the test number in their first column, which WriteJson uses to nest their rows
 * under each test. Each cell records its kind, numeric, text or truth, and each writer quotes by
 * that kind.
 */
#include "host/present/TidyResults.h"

#include <cstdio>
#include <functional>

#include "algcore/NumberText.h"
#include "host/present/Comparisons.h"

namespace {

TidyCell Num(const MaybeNumber& number) {
    // The document's own digits are copied, so a value reads exactly as stored; a missing number
    // gives a default cell.
    return number ? TidyCell{TidyCell::Numeric, number->text} : TidyCell{};
}

TidyCell Num(const std::optional<double>& value) {
    if (!value) return {};
    char buffer[32];
    // An optional double has no stored text, so it is written out by FormatNumber.
    return {TidyCell::Numeric, std::string(FormatNumber(*value, buffer))};
}

// An empty string gives a default cell, the same as a missing value.
TidyCell Txt(const std::string& text) { return text.empty() ? TidyCell{} : TidyCell{TidyCell::Text, text}; }

// The text is the JSON literal; CsvCell turns it into TRUE or FALSE.
TidyCell Truth(bool value) { return {TidyCell::Truth, value ? "true" : "false"}; }

std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

MaybeNumber SignificanceIn(const TestFacts& test, const char* column) {
    for (const auto& significance : test.significances)
        if (significance.column == column) return significance.value;
    return std::nullopt;
}

// The tests table shows only the first estimate of a test; IntervalsTable has a row for each one.
const EstimateValue* FirstEstimate(const TestFacts& test) { return test.estimates.empty() ? nullptr : &test.estimates.front(); }

using TestColumn = std::pair<const char*, std::function<TidyCell(const RunFacts&, const TestFacts&)>>;

// The columns of the tests table, in order; docs/results.md describes each.
const std::vector<TestColumn>& TestColumns() {
    // Built once on first call; the order here is the order of the CSV columns and of the keys in
    // each JSON test object.
    static const std::vector<TestColumn> columns = {
        {"index", [](auto&, auto& t) { return TidyCell{TidyCell::Numeric, std::to_string(t.number)}; }},
        {"document_position", [](auto&, auto& t) { return TidyCell{TidyCell::Numeric, std::to_string(t.documentPosition)}; }},
        {"test_key", [](auto&, auto& t) { return Txt(t.key); }},
        {"test_name", [](auto&, auto& t) { return Txt(t.testName); }},
        {"type", [](auto&, auto& t) { return Txt(t.isEstimate ? "estimate" : "hypothesis_test"); }},
        {"hypothesis", [](auto&, auto& t) { return Txt(t.hypothesis); }},
        {"fields", [](auto&, auto& t) { return Txt(Joined(t.fields, ";")); }},
        {"group_field", [](auto&, auto& t) { return Txt(t.groupField); }},
        {"groups", [](auto&, auto& t) { return Txt(Joined(t.groups, " | ")); }},
        {"n", [](auto&, auto& t) { return Num(t.n); }},
        {"statistic_name", [](auto&, auto& t) { return Txt(t.statistic ? t.statisticName : ""); }},
        {"statistic", [](auto&, auto& t) { return Num(t.statistic); }},
        {"df", [](auto&, auto& t) { return Num(t.df); }},
        {"standardised_statistic", [](auto&, auto& t) { return Num(t.standardised); }},
        {"standard_error", [](auto&, auto& t) { return Num(t.standardError); }},
        {"sig_exact_2", [](auto&, auto& t) { return Num(SignificanceIn(t, "exact_2")); }},
        {"sig_exact_1", [](auto&, auto& t) { return Num(SignificanceIn(t, "exact_1")); }},
        {"sig_asymptotic_2", [](auto&, auto& t) { return Num(SignificanceIn(t, "asymptotic_2")); }},
        {"sig_asymptotic_1", [](auto&, auto& t) { return Num(SignificanceIn(t, "asymptotic_1")); }},
        {"sig_fisher_exact", [](auto&, auto& t) { return Num(SignificanceIn(t, "fisher_exact")); }},
        {"sig_monte_carlo", [](auto&, auto& t) { return Num(SignificanceIn(t, "monte_carlo")); }},
        {"monte_carlo_lower", [](auto&, auto& t) { return Num(t.monteCarloLower); }},
        {"monte_carlo_upper", [](auto&, auto& t) { return Num(t.monteCarloUpper); }},
        {"sig", [](auto&, auto& t) { return Num(t.sig); }},
        {"sig_is_lower_bound", [](auto&, auto& t) { return t.sig ? Truth(t.sig->lowerBound) : TidyCell{}; }},
        {"decided_by", [](auto&, auto& t) { return Txt(t.sig ? t.sigColumn : ""); }},
        {"sig_adjusted", [](auto&, auto& t) { return Num(t.adjustedSig); }},
        {"adjustment", [](auto& r, auto& t) { return Txt(t.adjustedSig ? AdjustmentWord(r.adjustment) : ""); }},
        {"sig_level", [](auto& r, auto& t) { return t.isEstimate ? TidyCell{} : Num(ReadNumber(r.sigLevelText)); }},
        {"decision", [](auto&, auto& t) { return Txt(t.decision); }},
        {"decision_reason", [](auto&, auto& t) { return Txt(t.reason); }},
        {"interval_method", [](auto&, auto& t) { return Txt(FirstEstimate(t) ? FirstEstimate(t)->method : ""); }},
        {"estimate", [](auto&, auto& t) { return FirstEstimate(t) ? Num(FirstEstimate(t)->estimate) : TidyCell{}; }},
        {"lower", [](auto&, auto& t) { return FirstEstimate(t) ? Num(FirstEstimate(t)->lower) : TidyCell{}; }},
        {"upper", [](auto&, auto& t) { return FirstEstimate(t) ? Num(FirstEstimate(t)->upper) : TidyCell{}; }},
        {"confidence_level", [](auto& r, auto& t) { return FirstEstimate(t) ? Num(ReadNumber(r.confidenceLevel)) : TidyCell{}; }},
        {"warning_codes", [](auto&, auto& t) {
             std::vector<std::string> codes;
             // Codes of every note are listed, including notes that only say all is well, which
             // the screen summary hides unless verbose.
             for (const auto& note : t.notes) codes.push_back(std::to_string(note.code));
             return Txt(Joined(codes, ";"));
         }},
        {"warning_texts", [](auto&, auto& t) {
             std::vector<std::string> texts;
             // Texts are joined in the same order as the codes, so the nth code and the nth text
             // come from the same note.
             for (const auto& note : t.notes) texts.push_back(note.text);
             return Txt(Joined(texts, " | "));
         }},
    };
    return columns;
}

TidyTable TestsTable(const RunFacts& run) {
    TidyTable table{"tests", {}, {}};
    for (const auto& [name, cell] : TestColumns()) table.columns.push_back(name);
    for (const auto& test : run.tests) {
        table.rows.emplace_back();
        // Every function runs for every test in column order, so each row has exactly one cell per
        // column.
        for (const auto& [name, cell] : TestColumns()) table.rows.back().push_back(cell(run, test));
    }
    return table;
}

TidyTable ComparisonsTable(const RunFacts& run, const FieldDictionary& fields) {
    TidyTable table{"comparisons",
                    {"index", "procedure", "sample1", "sample2", "subset", "statistic", "standard_error",
                     "standardised_statistic", "sig", "sig_adjusted"},
                    {}};
    for (const auto& test : run.tests)
        for (const auto& row : ReadComparisons(test, fields))
            table.rows.push_back({TidyCell{TidyCell::Numeric, std::to_string(row.test)}, Txt(row.procedure),
                                  Txt(row.sample1), Txt(row.sample2), Txt(Joined(row.subset, ";")), Num(row.statistic),
                                  Num(row.standardError), Num(row.standardised), Num(row.sig), Num(row.sigAdjusted)});
    return table;
}

TidyTable IntervalsTable(const RunFacts& run) {
    TidyTable table{"intervals", {"index", "method", "estimate", "lower", "upper", "confidence_level"}, {}};
    for (const auto& test : run.tests)
        for (const auto& estimate : test.estimates)
            table.rows.push_back({TidyCell{TidyCell::Numeric, std::to_string(test.number)}, Txt(estimate.method),
                                  Num(estimate.estimate), Num(estimate.lower), Num(estimate.upper),
                                  Num(ReadNumber(run.confidenceLevel))});
    return table;
}

std::string CsvQuoted(const std::string& text) {
    std::string out = "\"";
    // Each double quote is doubled: a"b becomes "a""b".
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string CsvCell(const TidyCell& cell) {
    // Numbers and truths go out unquoted and text is always quoted; the truth words are
    // upper-cased, "true" giving TRUE. Any other kind writes an empty field.
    switch (cell.kind) {
        case TidyCell::Numeric: return cell.text;
        case TidyCell::Truth: return cell.text == "true" ? "TRUE" : "FALSE";
        case TidyCell::Text: return CsvQuoted(cell.text);
        default: return "";
    }
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The byte is read as unsigned so bytes of 0x80 and up pass through unchanged instead of
    // counting as control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string JsonValue(const TidyCell& cell) {
    switch (cell.kind) {
        case TidyCell::Numeric:
        // Truth cells hold true or false, which are already JSON literals.
        case TidyCell::Truth: return cell.text;
        case TidyCell::Text: return JsonString(cell.text);
        // Any other kind becomes null.
        default: return "null";
    }
}

void WriteJsonObject(std::ostream& out, const TidyTable& table, const std::vector<TidyCell>& row) {
    out << "{";
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        out << (c ? ", " : "") << JsonString(table.columns[c]) << ": " << JsonValue(row[c]);
    out << "}";
}

// The rows of `table` (comparisons or intervals) that belong to test `number`, as a JSON array.
void WriteNested(std::ostream& out, const TidyTable& table, int number) {
    out << "[";
    bool first = true;
    for (const auto& row : table.rows) {
        // Rows are matched by comparing the first cell's text with the test number written the
        // same way.
        if (row[0].text != std::to_string(number)) continue;
        out << (first ? "\n        " : ",\n        ");
        WriteJsonObject(out, table, row);
        first = false;
    }
    // A test with no matching rows gets an empty array "[]".
    out << (first ? "]" : "\n      ]");
}

}  // namespace

std::vector<TidyTable> TidyTables(const RunFacts& run, const FieldDictionary& fields) {
    // The order matters: WriteJson takes tests, comparisons and intervals by position.
    return {TestsTable(run), ComparisonsTable(run, fields), IntervalsTable(run)};
}

void WriteCsv(std::ostream& out, const TidyTable& table) {
    // The header names are quoted like text cells.
    for (std::size_t c = 0; c < table.columns.size(); ++c) out << (c ? "," : "") << CsvQuoted(table.columns[c]);
    out << '\n';
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) out << (c ? "," : "") << CsvCell(row[c]);
        out << '\n';
    }
}

void WriteJson(std::ostream& out, const RunFacts& run, const std::vector<TidyTable>& tables) {
    // `tables` must come from TidyTables for the same run; at() throws std::out_of_range when
    // fewer than three are given.
    const TidyTable& tests = tables.at(0);
    // Run-level levels are read from their text, so they print as the document wrote them.
    out << "{\n  \"sig_level\": " << JsonValue(Num(ReadNumber(run.sigLevelText)))
        << ",\n  \"confidence_level\": " << JsonValue(Num(ReadNumber(run.confidenceLevel)))
        << ",\n  \"adjustment\": " << JsonString(AdjustmentWord(run.adjustment))
        << ",\n  \"records_read\": " << JsonValue(Num(run.recordsRead))
        << ",\n  \"records_dropped\": " << JsonValue(Num(run.droppedRecords)) << ",\n  \"tests\": [";
    for (std::size_t r = 0; r < tests.rows.size(); ++r) {
        // Row r of the tests table is run.tests[r], since TestsTable makes one row per test in
        // order; that is what lets the test number for nesting come from run.tests.
        out << (r ? ",\n    {" : "\n    {");
        for (std::size_t c = 0; c < tests.columns.size(); ++c)
            out << "\n      " << JsonString(tests.columns[c]) << ": " << JsonValue(tests.rows[r][c]) << ",";
        out << "\n      \"comparisons\": ";
        WriteNested(out, tables.at(1), run.tests[r].number);
        out << ",\n      \"intervals\": ";
        WriteNested(out, tables.at(2), run.tests[r].number);
        out << "\n    }";
    }
    // With no tests the array closes on the same line, giving "tests": [].
    out << (tests.rows.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
