// The reader's own mechanics: two halves read at once give the table one reading gives (a quoted
// field across the split included), columns not kept are still checked, a column that turns out
// to hold text is read again as written, and faults keep their file order and exact lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "host/CaseName.h"
#include "cfapi/cf_api.h"
#include "host/cli/HostError.h"
#include "host/input/CsvReader.h"
#include "algcore/NumberText.h"

namespace {

CsvColumnChoice Choice(std::size_t halvesFrom, std::vector<std::string> names = {}) {
    CsvColumnChoice choice;
    choice.halvesFrom = halvesFrom;
    choice.all = names.empty();
    choice.names = std::move(names);
    return choice;
}

constexpr std::size_t kAlwaysHalves = 0;
constexpr std::size_t kNeverHalves = std::size_t{1} << 40;

std::string DescribeColumn(const CsvColumn& column) {
    std::string text;
    switch (column.kind) {
        case ColumnKind::Unread: return "unread";
        case ColumnKind::Numbers:
            // The halves' numbers in record order, wherever the second half's are kept.
            for (const std::vector<double>* numbers : {&column.numbers, &column.moreNumbers}) {
                for (const double value : *numbers) {
                    char number[40];
                    std::snprintf(number, sizeof number, "%.17g", value);
                    text += value == CF_SYSMIS ? std::string("<NA> ") : std::string(number) + " ";
                }
            }
            return "numbers: " + text;
        case ColumnKind::Texts:
            for (std::size_t id = 0; id < column.texts.Size(); ++id) text += "[" + column.texts.Text(static_cast<std::int32_t>(id)) + "]";
            text += " codes:";
            for (const std::int32_t code : column.codes) text += " " + std::to_string(code);
            return "texts: " + text;
    }
    return "";
}

// Everything the table holds, texts in their dictionary order.
std::string Describe(const CsvTable& table) {
    std::string text = "delimiter " + std::string(1, table.delimiter) + "\n";
    for (std::size_t c = 0; c < table.names.size(); ++c) text += table.names[c] + ": " + DescribeColumn(table.columns[c]) + "\n";
    text += "labels: " + DescribeColumn(table.rowLabels) + "\nlines:";
    for (const std::uint64_t line : table.rowLines.All()) text += " " + std::to_string(line);
    return text;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct SameCase {
    const char* what;
    std::string csv;
    CsvFormat format;
    std::vector<std::string> names;  // empty: every column
    std::string expected;            // a piece of the description that must be there
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.what; }

class Halves : public testing::TestWithParam<SameCase> {};

TEST_P(Halves, GiveTheTableOneReadingGives) {
    const SameCase& c = GetParam();
    const CsvTable whole = ParseCsvText(c.csv, "h.csv", c.format, Choice(kNeverHalves, c.names));
    const CsvTable halves = ParseCsvText(c.csv, "h.csv", c.format, Choice(kAlwaysHalves, c.names));
    EXPECT_EQ(Describe(halves), Describe(whole));
    EXPECT_NE(Describe(whole).find(c.expected), std::string::npos) << Describe(whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Halves,
    testing::Values(
        // The middle of the records falls inside the quoted field: its lines look like records.
        SameCase{"a quoted field with line breaks across the split",
                 "a,b\n" + Repeat("1,x\n", 4) + "2,\"" + Repeat("3,y\n", 12) + "\"\n" + Repeat("4,z\n", 4), {}, {},
                 "lines: 2 3 4 5 6 19 20 21 22"},
        SameCase{"categories keep their first-seen order over both halves",
                 "g,x\n" + Repeat("b,1\na,2\n", 4) + Repeat("c,3\nb,4\nd,5\n", 4), {}, {},
                 "g: texts: [b][a][c][d]"},
        SameCase{"a column turning to text in the second half is read again as written",
                 "x,y\n" + Repeat("1.0,5\n", 6) + Repeat("2,oops\n", 2) + Repeat("7,NA\n", 4), {}, {},
                 "y: texts: [5][oops] codes: 0 0 0 0 0 0 1 1 -1 -1 -1 -1"},
        SameCase{"CRLF, a byte-order mark and empty lines",
                 "\xEF\xBB\xBF" "a,b\r\n" + Repeat("1,2\r\n\r\n", 6) + Repeat("3,4\r\n", 6), {}, {},
                 "lines: 2 4 6 8 10 12 14 15 16 17 18 19"},
        SameCase{"R's row names",
                 "\"\",\"v\"\n" + Repeat("\"r1\",1\n\"r2\",2\n", 5), {}, {}, "labels: texts: [r1][r2] codes: 0 1 0 1"},
        SameCase{"missing-value markers and a decimal comma",
                 "x;g\n" + Repeat("1,5;a\n.;b\n", 4) + Repeat("NA;\"NA\"\n", 3), CsvFormat{0, ',', {"."}}, {},
                 "x: numbers: 1.5 <NA> 1.5 <NA>"},
        SameCase{"columns not chosen are not kept",
                 "a,b,c\n" + Repeat("1,\"x,y\",3\n", 8), {}, {"c"}, "a: unread\nb: unread\nc: numbers: 3 3"}),
    ReadableCaseName());

struct FaultCase {
    const char* what;
    std::string csv;
    std::vector<std::string> names;
    std::string error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreTheFirstInFileOrderWithTheirLines) {
    const FaultCase& c = GetParam();
    for (const std::size_t halvesFrom : {kNeverHalves, kAlwaysHalves}) {
        try {
            ParseCsvText(c.csv, "h.csv", {}, Choice(halvesFrom, c.names));
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), c.error) << (halvesFrom == 0 ? "in halves" : "in one reading");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Faults,
    testing::Values(
        FaultCase{"a short record in the second half", "a,b\n" + Repeat("1,2\n", 10) + "3\n" + Repeat("1,2\n", 3), {},
                  "h.csv:12: record has 1 field, the header has 2"},
        FaultCase{"after a quoted field with line breaks in the first half",
                  "a,b\n1,\"x\ny\"\n" + Repeat("1,2\n", 10) + "3,4,5\n" + Repeat("1,2\n", 3), {},
                  "h.csv:14:5: record has more fields than the header's 2"},
        FaultCase{"the first of two faults", "a,b\n" + Repeat("1,2\n", 3) + "1\n" + Repeat("1,2\n", 6) + "1,2,3\n", {},
                  "h.csv:5: record has 1 field, the header has 2"},
        FaultCase{"a text fault comes before a fault of structure", "a,b\n1\n" + Repeat("1,2\n", 10) + "1,\xFF\n", {},
                  "h.csv:13:3: invalid UTF-8 byte"},
        FaultCase{"a column not chosen still needs its fields", "a,b\n" + Repeat("1,2\n", 10) + "1,2,3\n", {"a"},
                  "h.csv:12:5: record has more fields than the header's 2"},
        FaultCase{"a column not chosen still needs closed quotes", "a,b\n" + Repeat("1,2\n", 10) + "1,\"open\n", {"a"},
                  "h.csv:12:3: unterminated quoted field (the quote opened here is never closed)"},
        FaultCase{"a column not chosen still needs sound text", "a,b\n" + Repeat("1,2\n", 10) + "1,x\x01\n", {"a"},
                  "h.csv:12:4: the control character U+0001 cannot be stored in the XML result document"}),
    ReadableCaseName());

// Fields after the last kept one, or before a kept one, are stepped over at once when they are
// plain; what is kept, the record lines and the faults are those of reading every field.
TEST(CsvReading, SkippedFieldsGiveWhatReadingEveryFieldGives) {
    const std::string wide(40, 'w');
    const std::string inputs[] = {
        "a,b,c\n1,2,3\n4,,\n5,x y," + wide + "\n6," + wide + ",7",
        "a,b,c\r\n1,2,3\r\n\r\n4,5,6\r\n" + wide + "," + wide + "," + wide + "\r\n",
        "a,b,c\n1,\"x,y\",3\n2,5'10\",z\n3,\"q\"\"\",\"\n\"\n",
        "a,b,c\n1,2,x\ry\n2,3,4\r",
        "a,b,c\n1,2,3\n4,5\n",
        "a,b,c\n1,2,3\n4,5,6,7\n",
        "a,b,c\n1,2,3\n4,5," + wide + ",7\n",
        "a,b,c\n1,2,\"open\n",
        "a,b,c\n1,2,\"x\"y\n",
        "a,b,c\n1,2," + wide + "\x01\n",
        // Skipped fields before a kept one: quoted, with a lone CR, too few, at the end of the text.
        "a,b,c\n\"q,\",2,3\n" + wide + ",\"r\"\"\",4\n",
        "a,b,c\n1\r2,3,4\n5,6,7\r\n",
        "a,b,c\n1,2,3\n" + wide + "\n",
        "a,b,c\n1,2,3\n4," + wide + "\n",
        "a,b,c\n1,2,3\n4,5,",
        "a,b,c\n1,2,3\n4,",
    };
    const auto read = [](const std::string& csv, std::vector<std::string> names, const std::string& column) {
        try {
            // As texts, so that no kept column turns to skipped on its own.
            CsvColumnChoice choice = Choice(kNeverHalves, std::move(names));
            choice.allTexts = true;
            const CsvTable table = ParseCsvText(csv, "s.csv", {}, choice);
            std::string text;
            for (std::size_t c = 0; c < table.names.size(); ++c) {
                if (table.names[c] == column) text += DescribeColumn(table.columns[c]);
            }
            for (const std::uint64_t line : table.rowLines.All()) text += " " + std::to_string(line);
            return text;
        } catch (const InputError& error) {
            return std::string(error.what());
        }
    };
    for (const std::string& csv : inputs) {
        for (const std::string column : {"a", "b", "c"}) {
            EXPECT_EQ(read(csv, {column}, column), read(csv, {"a", "b", "c"}, column)) << column << " of " << csv;
        }
    }
}

TEST(CsvReading, StopsWhenCancelled) {
    CsvColumnChoice choice = Choice(kAlwaysHalves);
    choice.cancelled = [] { return true; };
    EXPECT_THROW(ParseCsvText("a,b\n" + Repeat("1,2\n", 100), "h.csv", {}, choice), ReadCancelled);
}

// A number column that meets a text keeps reading on as texts; the records before are read again.
// Whatever the place of the first text (first record, late, only in the second half, in both), the
// column is the one reading it as texts from the start gives: same dictionary order, same codes.
TEST(CsvReading, ColumnsTurningToTextsGiveWhatReadingThemAsTextsGives) {
    struct TurnCase {
        const char* what;
        std::string csv;
        CsvFormat format;
    };
    const TurnCase cases[] = {
        {"texts from the first record", "x,g\n" + Repeat("1,u\n2,v\n", 8), {}},
        {"a late text after numbers written two ways",
         "x,g\n" + Repeat("1,1.50\n2,\n3,1.5\n4,NA\n", 3) + "5,w\n6,1.50\n7,2\n" + Repeat("8,1.5\n", 6), {}},
        {"a text only in the second half", "g,x\n" + Repeat("3,1\n\"4\",2\n", 8) + "z,3\n" + Repeat("4,1\n", 3), {}},
        {"texts in both halves at other records", "g,x\n" + Repeat("1,1\n", 3) + "a,1\n" + Repeat("2,1\n1,1\n", 5) + "b,1\n3,1\n", {}},
        {"two columns turning at different records",
         "p,q,r\n1,1,1\n2,2,2\n3,x,3\n" + Repeat("4,4,4\n", 6) + "y,5,5\n6,6,6\n", {}},
        {"R's row names before them", "\"\",\"g\",\"x\"\n" + Repeat("\"r\",7,1\n", 6) + "\"s\",\"k\",2\n" + Repeat("\"t\",8,3\n", 3), {}},
        {"a decimal comma and a marker", "g;x\n" + Repeat("1,5;1\n.;2\n", 4) + "t;3\n2,0;4\n1,5;5\n", CsvFormat{0, ',', {"."}}},
    };
    for (const TurnCase& c : cases) {
        for (const std::size_t halvesFrom : {kNeverHalves, kAlwaysHalves}) {
            SCOPED_TRACE(std::string(c.what) + (halvesFrom == kAlwaysHalves ? " (in halves)" : ""));
            CsvColumnChoice asTexts = Choice(halvesFrom);
            asTexts.allTexts = true;
            const CsvTable turned = ParseCsvText(c.csv, "t.csv", c.format, Choice(halvesFrom));
            const CsvTable texts = ParseCsvText(c.csv, "t.csv", c.format, asTexts);
            ASSERT_EQ(turned.names, texts.names);
            int turnedColumns = 0;
            for (std::size_t col = 0; col < turned.names.size(); ++col) {
                if (turned.columns[col].kind != ColumnKind::Texts) continue;
                ++turnedColumns;
                EXPECT_EQ(DescribeColumn(turned.columns[col]), DescribeColumn(texts.columns[col])) << turned.names[col];
            }
            EXPECT_GT(turnedColumns, 0);
            EXPECT_EQ(turned.rowLines.All(), texts.rowLines.All());
        }
    }
}

// Numbers read as the field is scanned are the numbers their texts read as, bit for bit, whatever
// ends the field and whatever the format; a field with more after its number is no number.
TEST(CsvReading, NumbersAreWhatTheirTextsReadAs) {
    struct NumberCase {
        std::string csv;
        CsvFormat format;
        ColumnKind kind;
    };
    const NumberCase cases[] = {
        {"x,y\n1.5,2\n-0,3\n1e5,4\n\"2.5\",5\n-99,6\n0.1e-3,7\n,8\nNA,9\n12345678901234567890,1\n7.25,2", {0, '.', {"-99"}}, ColumnKind::Numbers},
        {"x\r\n1.5\r\n-0.000\r\n3\r", {}, ColumnKind::Numbers},
        {"x;y\n1,5;2\n-0,25;3\n7;4\n", {0, ',', {}}, ColumnKind::Numbers},
        {"x\ty\n1.5\t2\n1e-22\t3\n", {}, ColumnKind::Numbers},
        {"x\n1.5\n1.5\rx\n", {}, ColumnKind::Texts},
        {"x,y\n1.5,2\n1e,3\n", {}, ColumnKind::Texts},
        {"x,y\n1.5,2\n1.5.3,3\n", {}, ColumnKind::Texts},
        {"x,y\n1.5,2\n1.5\"x,3\n", {}, ColumnKind::Texts},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.csv);
        CsvColumnChoice asTexts = Choice(kNeverHalves);
        asTexts.allTexts = true;
        const CsvTable table = ParseCsvText(c.csv, "n.csv", c.format, Choice(kNeverHalves));
        const CsvTable texts = ParseCsvText(c.csv, "n.csv", c.format, asTexts);
        const CsvColumn& column = table.columns[0];
        ASSERT_EQ(column.kind, c.kind);
        if (column.kind == ColumnKind::Texts) {
            EXPECT_EQ(DescribeColumn(column), DescribeColumn(texts.columns[0]));
            continue;
        }
        ASSERT_EQ(column.numbers.size(), texts.RowCount());
        for (std::size_t row = 0; row < texts.RowCount(); ++row) {
            const std::string_view text = texts.Text(0, row);
            double expected = CF_SYSMIS;
            const bool missing = texts.columns[0].codes[row] < 0 || std::count(c.format.naValues.begin(), c.format.naValues.end(), std::string(text)) > 0;
            ASSERT_TRUE(missing || ParseNumber(text, expected, c.format.decimal)) << text;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(column.numbers[row]), std::bit_cast<std::uint64_t>(expected)) << "row " << row << ": " << text;
        }
    }
}

// A column read as numbers is read again as texts on demand, the other columns untouched.
TEST(CsvReading, ReadsAColumnAgainAsTexts) {
    CsvTable table = ParseCsvText("a,b\n1.50,x\n,y\n2,x\n", "h.csv", {}, Choice(kNeverHalves));
    ASSERT_EQ(table.columns[0].kind, ColumnKind::Numbers);
    ReadColumnsAsTexts(table, {0});
    EXPECT_EQ(DescribeColumn(table.columns[0]), "texts: [1.50][2] codes: 0 -1 1");
    EXPECT_EQ(DescribeColumn(table.columns[1]), "texts: [x][y] codes: 0 1 0");
}

}  // namespace
