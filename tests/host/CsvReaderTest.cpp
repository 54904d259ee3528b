/*
 * Checks the CSV reader: ParseCsvText turns text into a CsvTable of named columns, each with one
 * code per row (negative when the cell is missing), plus the source line on which each record
 * starts; ReadCsvFile does the same for a file on disk. The tests read every column as text
 * through AsTexts and flatten a table with Dump, so a whole table compares as one string. Refused
 * input must raise InputError whose text names the file, the line and mostly the column. Further
 * tests cover scanning at every offset and the format options.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CaseName.h"
#include "host/input/CsvReader.h"
#include "host/cli/HostError.h"

namespace {

// Every column kept as texts, so that the cells show as written.
CsvColumnChoice AsTexts() {
    CsvColumnChoice choice;
    choice.allTexts = true;
    return choice;
}

// An empty CsvFormat is the default format, with comma-separated fields and no extra missing
// markers.
CsvTable ParseTexts(std::string_view text, const CsvFormat& format = {}) { return ParseCsvText(text, "t.csv", format, AsTexts()); }

// The table as text: "name=cell|cell;name=..." with <NA> for a missing cell.
std::string Dump(const CsvTable& table) {
    std::string text;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        text += (c ? ";" : "") + table.names[c] + "=";
        for (std::size_t r = 0; r < table.RowCount(); ++r) {
            // A negative code marks a missing cell, which Dump prints as <NA>; for "a,b\n1,\n" the
            // result is "a=1;b=<NA>".
            const bool missing = table.columns[c].codes[r] < 0;
            text += (r ? "|" : "") + (missing ? std::string("<NA>") : std::string(table.Text(c, r)));
        }
    }
    return text;
}

struct GoodCase {
    const char* what;
    std::string input;
    std::string table;
    std::vector<std::uint64_t> lines;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.what; }

class CsvGood : public testing::TestWithParam<GoodCase> {};

TEST_P(CsvGood, ReadsCellsAndRecordLines) {
    const CsvTable table = ParseTexts(GetParam().input);
    EXPECT_EQ(Dump(table), GetParam().table);
    EXPECT_EQ(table.rowLines.All(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvGood,
    testing::Values(
        GoodCase{"plain LF", "a,b\n1,2\n3,4\n", "a=1|3;b=2|4", {2, 3}},
        GoodCase{"CRLF and no final break", "a,b\r\n1,2\r\n3,4", "a=1|3;b=2|4", {2, 3}},
        GoodCase{"quoted comma and doubled quote", "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n", "a=x,y;b=say \"hi\"", {2}},
        GoodCase{"line break inside quotes moves the line count", "a,b\n\"one\ntwo\",1\n3,4\n", "a=one\ntwo|3;b=1|4", {2, 4}},
        GoodCase{"CRLF inside quotes is kept", "a\n\"x\r\ny\"\n", "a=x\r\ny", {2}},
        GoodCase{"empty, quoted empty and NA are missing; quoted NA is text", "a,b,c,d\n,\"\",NA,\"NA\"\n",
                 "a=<NA>;b=<NA>;c=<NA>;d=NA", {2}},
        GoodCase{"NA inside a longer word is text", "a\nNAN\nNA \n", "a=NAN|NA ", {2, 3}},
        GoodCase{"byte-order mark dropped", "\xEF\xBB\xBF" "a,b\n1,2\n", "a=1;b=2", {2}},
        GoodCase{"empty lines skipped", "a,b\n\n1,2\r\n\r\n3,4\n\n", "a=1|3;b=2|4", {3, 5}},
        GoodCase{"quote inside an unquoted field is a character", "a\n5'10\"\n", "a=5'10\"", {2}},
        GoodCase{"header only", "a,b\n", "a=;b=", {}},
        GoodCase{"UTF-8 text and a column named NA", "NA,b\n\xC3\xA9t\xC3\xA9,\xE2\x82\xAC\n", "NA=\xC3\xA9t\xC3\xA9;b=\xE2\x82\xAC", {2}},
        GoodCase{"trailing empty field", "a,b\n1,\n", "a=1;b=<NA>", {2}}),
    ReadableCaseName());

struct BadCase {
    std::string input;
    std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.error; }

class CsvBad : public testing::TestWithParam<BadCase> {};

// Parsing must throw; the whole message, position included, is compared.
TEST_P(CsvBad, NamesTheFault) {
    try {
        ParseCsvText(GetParam().input, "t.csv");
        FAIL() << "no error for: " << GetParam().input;
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBad,
    testing::Values(
        BadCase{"", "t.csv: the file is empty (a header row naming the columns is expected)"},
        BadCase{"\n\r\n", "t.csv: the file is empty (a header row naming the columns is expected)"},
        BadCase{"a,b\n1,2\n3,\"open\n4,5\n", "t.csv:3:3: unterminated quoted field (the quote opened here is never closed)"},
        BadCase{"a,b,c\n1,2,3\n4,5\n", "t.csv:3: record has 2 fields, the header has 3"},
        BadCase{"a,b\n1,2\n3,4,5\n", "t.csv:3:5: record has more fields than the header's 2"},
        BadCase{"a\n\"multi\nline\",x\n", "t.csv:3:7: record has more fields than the header's 1"},
        BadCase{"a,b\n\"x\"y,2\n", "t.csv:2:4: unexpected character after the closing quote of a field"},
        BadCase{"a,,c\n", "t.csv:1:3: column 2 of the header has no name"},
        BadCase{"a,b,a\n", "t.csv:1:5: duplicate column name \"a\""},
        BadCase{"a,b\n1,\xC3\xA9\xFF\n", "t.csv:2:4: invalid UTF-8 byte"},
        BadCase{"a\n\xED\xA0\x80\n", "t.csv:2:1: invalid UTF-8 byte"},      // a surrogate
        BadCase{"a\n\xC0\xAF\n", "t.csv:2:1: invalid UTF-8 byte"},          // an overlong slash
        // Whatever XML 1.0 cannot carry never reaches the result document.
        BadCase{std::string("a,b\n1,x\0y\n", 10), "t.csv:2:4: a NUL byte (U+0000) inside the text; a value cannot hold it"},
        BadCase{"a,b\n1,\"x\x01y\"\n", "t.csv:2:5: the control character U+0001 cannot be stored in the XML result document"},
        BadCase{"a\x1F,b\n", "t.csv:1:2: the control character U+001F cannot be stored in the XML result document"},
        BadCase{"a\n\xEF\xBF\xBE\n", "t.csv:2:1: the character U+FFFE cannot be stored in the XML result document"},
        BadCase{"a\nlong enough text\xEF\xBF\xBF\n", "t.csv:2:17: the character U+FFFF cannot be stored in the XML result document"},
        BadCase{"\"\"\n1\n", "t.csv:1:1: column 1 of the header has no name"},
        BadCase{"a,\"\"\n1,2\n", "t.csv:1:3: column 2 of the header has no name"}),
    ReadableCaseName());

// Text is scanned many bytes at a time: a field end or a fault is found wherever it falls in a
// block, in the last bytes that fill no block, and past a lone CR.
TEST(CsvScanning, FindsFieldEndsAndFaultsAtEveryOffset) {
    // k runs from 1 to 39 so field ends fall at every offset of a scanned block; the tail length k
    // % 19 spans 0 to 18 and the last line adds 20 more bytes, so the leftover bytes that fill no
    // block vary too. The lone "\r" inside the second record stays in the cell as data.
    for (std::size_t k = 1; k < 40; ++k) {
        const std::string cell(k, 'x');
        const std::string tail(k % 19, 'z');
        const std::string last(20, 'p');
        EXPECT_EQ(Dump(ParseTexts("a,b\n" + cell + "," + tail + "y\r\n" + cell + "\r" + tail + "," + cell + "\r\n" + last + ",q\n")),
                  "a=" + cell + "|" + cell + "\r" + tail + "|" + last + ";b=" + tail + "y|" + cell + "|q") << k;
        for (const char* fault : {"\x01", "\xFF", "\x7F\x0B"}) {
            const std::string input = "a,b\n1," + cell + fault + tail + "\n";
            const std::string problem = fault[0] == '\x01' ? "the control character U+0001 cannot be stored in the XML result document"
                                        : fault[0] == '\x7F' ? "the control character U+000B cannot be stored in the XML result document"
                                                             : "invalid UTF-8 byte";
            // "1," takes columns 1 and 2 and the cell k more, so the fault sits at column 3 + k;
            // with the two-byte fault the first byte passes and the error names the second, one
            // column later.
            const std::size_t column = 3 + k + (fault[0] == '\x7F' ? 1 : 0);
            try {
                ParseCsvText(input, "t.csv");
                ADD_FAILURE() << "no error at " << k << " for " << static_cast<int>(fault[0]);
            } catch (const InputError& error) {
                EXPECT_EQ(std::string(error.what()), "t.csv:2:" + std::to_string(column) + ": " + problem) << k;
            }
        }
    }
}

TEST(CsvFormats, RowNamesDelimitersAndMarkers) {
    // An empty quoted first header cell makes the first column row labels: it is left out of Dump,
    // and its codes index rowLabels.texts, the second being "r2".
    const CsvTable labelled = ParseTexts("\"\",\"v\",w\n\"r1\",1,NA\nr2,2,x\n");
    EXPECT_EQ(Dump(labelled), "v=1|2;w=<NA>|x");
    ASSERT_EQ(labelled.rowLabels.codes.size(), 2u);
    EXPECT_EQ(labelled.rowLabels.texts.Text(labelled.rowLabels.codes[1]), "r2");

    // With a zero delimiter the delimiter is taken from the header, here ';', since the decimal
    // mark is a comma; "1,5" stays one cell and the unquoted markers "." and "-" become missing.
    const CsvTable semicolons = ParseTexts("a;b\n1,5;.\n\"x;y\";-\n", CsvFormat{0, ',', {".", "-"}});
    EXPECT_EQ(semicolons.delimiter, ';');
    EXPECT_EQ(Dump(semicolons), "a=1,5|x;y;b=<NA>|<NA>");
    // A marker is missing only unquoted, as NA is.
    EXPECT_EQ(Dump(ParseTexts("a\n\".\"\n.\n", CsvFormat{0, '.', {"."}})), "a=.|<NA>");
    // The tab is given explicitly, so ';' is part of the cells: the columns are "a" and "b;c".
    EXPECT_EQ(Dump(ParseTexts("a\tb;c\n1\t2;3\n", CsvFormat{'\t', '.', {}})), "a=1;b;c=2;3");

    try {
        ParseCsvText("a,b\n1,5\n", "t.csv", CsvFormat{0, ',', {}});
        FAIL() << "a decimal comma in a comma-separated file was accepted";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "t.csv:1: a file with a decimal comma needs another delimiter, but the header line is comma-separated (give --delimiter ';' or tab)");
    }
}

TEST(CsvFile, ReadsAFileAndNamesAMissingOne) {
    // The file is written in binary mode so its bytes, quotes included, reach the reader
    // unchanged.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "csv_reader_test.csv";
    std::ofstream(path, std::ios::binary) << "x,y\n1,\"a\"\"b\"\n";
    const CsvTable table = ReadCsvFile(path.string(), {}, AsTexts());
    EXPECT_EQ(Dump(table), "x=1;y=a\"b");
    // Removing the file first makes the second read meet a missing file; the message ends with the
    // system's error text.
    std::filesystem::remove(path);
    try {
        ReadCsvFile(path.string());
        FAIL() << "a missing file was read";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), path.string() + ": cannot open the data file: No such file or directory");
    }
}

}  // namespace
