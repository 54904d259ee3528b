/*
 * Turns a fixture run document into tidy tables and checks their cells, the CSV writer and the
 * JSON writer. ReadRunFacts reads the run with a chosen p-value adjustment and plan, and
 * TidyTables builds the tables from those facts and the document's fields. Table 0 holds one row
 * per test and table 1 one row per comparison. Cells keep the document's own digits as text, so
 * the checks compare strings.
 */
#include "host/present/TidyResults.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ResultFixture.h"

namespace {

// Holm is used here so that sig_adjusted and adjustment are filled in; the JSON test reads with
// Adjustment::None instead.
std::vector<TidyTable> Tables(const ResultDocument& document) {
    return TidyTables(ReadRunFacts(document, {Adjustment::Holm, kRunPlan}), document.Fields());
}

std::string Csv(const TidyTable& table) {
    std::ostringstream out;
    WriteCsv(out, table);
    return out.str();
}

// Finds the column by name; rows.at throws on a bad row index. An unknown column adds a non-fatal
// failure and returns "", so the caller's EXPECT_EQ also fails and shows the expected text.
std::string Cell(const TidyTable& table, std::size_t row, const std::string& column) {
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c] == column) return table.rows.at(row)[c].text;
    ADD_FAILURE() << "no column " << column;
    return "";
}

TEST(TidyResults, OneRowPerTestWithTheDocumentsOwnDigits) {
    const ResultDocument document(kRunDocument);
    const auto tables = Tables(document);
    // A third table is built as well; only the first two are checked here.
    ASSERT_EQ(tables.size(), 3u);
    const TidyTable& tests = tables[0];
    ASSERT_EQ(tests.rows.size(), 3u);
    EXPECT_EQ(Cell(tests, 0, "test_key"), "OChiSquare");
    EXPECT_EQ(Cell(tests, 0, "statistic"), "8.1");
    EXPECT_EQ(Cell(tests, 0, "df"), "2");
    EXPECT_EQ(Cell(tests, 0, "sig_asymptotic_2"), "0.0174");
    // With Holm the adjusted value in this row is exactly twice the asymptotic 0.0174.
    EXPECT_EQ(Cell(tests, 0, "sig_adjusted"), "0.0348");
    EXPECT_EQ(Cell(tests, 0, "adjustment"), "holm");
    EXPECT_EQ(Cell(tests, 2, "group_field"), "spray");
    // ">0.002": the number in its column, the bound in its own
    EXPECT_EQ(Cell(tests, 2, "sig"), "0.002");
    EXPECT_EQ(Cell(tests, 2, "sig_is_lower_bound"), "true");
    const TidyTable& comparisons = tables[1];
    ASSERT_EQ(comparisons.rows.size(), 3u);
    EXPECT_EQ(Cell(comparisons, 0, "sample2"), "C");
    EXPECT_EQ(Cell(comparisons, 1, "subset"), "A;B");
}

TEST(TidyResults, CsvQuotesTextsAndLeavesMissingCellsEmpty) {
    const ResultDocument document(kRunDocument);
    const std::string csv = Csv(Tables(document)[0]);
    std::istringstream lines(csv);
    std::string header, first, second, third;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    // rfind(prefix, 0) == 0 is a starts-with test: it looks for the prefix only at position 0.
    EXPECT_EQ(header.rfind("\"index\",\"document_position\",\"test_key\"", 0), 0u) << header;
    // numbers bare, texts quoted, a missing df as an empty cell, truth values as R writes them
    EXPECT_EQ(first.rfind("1,2,\"OChiSquare\",", 0), 0u) << first;
    EXPECT_NE(second.find(",\"T+\",300.5,,2.2,43.9,"), std::string::npos) << second;
    EXPECT_NE(third.find(",0.002,TRUE,"), std::string::npos) << third;
    // A one-column table with one text cell. Inner quotes are doubled and the whole field is
    // quoted, so the comma stays inside the cell.
    TidyTable quoted{"t", {"a"}, {{TidyCell{TidyCell::Text, "say \"hi\", twice"}}}};
    EXPECT_EQ(Csv(quoted), "\"a\"\n\"say \"\"hi\"\", twice\"\n");
}

TEST(TidyResults, JsonNestsComparisonsAndWritesNull) {
    const ResultDocument document(kRunDocument);
    const RunFacts run = ReadRunFacts(document, {Adjustment::None, kRunPlan});
    std::ostringstream out;
    WriteJson(out, run, TidyTables(run, document.Fields()));
    const std::string json = out.str();
    EXPECT_NE(json.find("\"records_read\": 30"), std::string::npos) << json;
    EXPECT_NE(json.find("\"df\": null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"sig_is_lower_bound\": true"), std::string::npos) << json;
    // the Kruskal-Wallis test carries its three comparison rows; the others an empty array
    const auto kruskal = json.find("\"test_key\": \"IKruskalWallis\"");
    ASSERT_NE(kruskal, std::string::npos);
    // The search starts at the Kruskal-Wallis key, so the comparison object must appear after that
    // test's own fields.
    EXPECT_NE(json.find("{\"index\": 3, \"procedure\": \"pairwise\", \"sample1\": \"A\", \"sample2\": \"C\"", kruskal),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"comparisons\": []"), std::string::npos);
    EXPECT_NE(json.find("\"sig\": null, \"sig_adjusted\": null"), std::string::npos);
}

}  // namespace
