// The CSV reader against R's read.csv: each file, read with npar's options, must give the columns,
// values, missing cells and row labels that read.csv gives with the matching arguments.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "CrossCheck.h"
#include "host/input/CsvReader.h"
#include "host/input/ModelInference.h"
#include "cfapi/cf_api.h"

namespace {

// The reader gets either the file path or a pipe carrying the same text; the R side always reads
// the temporary file.
enum class Source { File, Stdin };

// One case of the parameterised suite, with the text written to a temporary file whose name ends
// in suffix.
struct CsvCase {
    const char* what;
    std::string text;
    std::string suffix;  // the file's extension, which may choose the delimiter
    CsvFormat format;
    Source source;
    // These are spliced right after the quoted path inside read.csv(...), so a non-empty value
    // must begin with ", ".
    std::string rArguments;  // read.csv's arguments beside the file name
};

// Lets gtest show a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.what; }

// %.17g round-trips a double, the same format the R script uses, so equal values print as
// identical text.
std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// One line per column ("name<TAB>num|text<TAB>v|v|...", <NA> for missing), then the row labels
// ("1", "2", ... when the file has none), as the R script below prints them.
std::string Describe(const CsvTable& table) {
    // The num/text tag comes from the column profile, while the values printed follow the column's
    // stored kind.
    const std::vector<ColumnProfile> profiles = ProfileColumns(table);
    std::string text;
    for (std::size_t c = 0; c < table.names.size(); ++c) {
        text += table.names[c] + (profiles[c].numeric ? "\tnum\t" : "\ttext\t");
        const CsvColumn& column = table.columns[c];
        for (std::size_t row = 0; row < table.RowCount(); ++row) {
            text += row ? "|" : "";
            // A missing number is CF_SYSMIS and a missing text has a negative code; both print
            // <NA>, as R's ifelse does for NA.
            if (column.kind == ColumnKind::Numbers) text += column.numbers[row] == CF_SYSMIS ? "<NA>" : Number(column.numbers[row]);
            else text += column.codes[row] < 0 ? "<NA>" : std::string(table.Text(c, row));
        }
        text += '\n';
    }
    text += "rows";
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        // The first label follows a tab and later ones a '|', matching cat(..., sep = '\t') over
        // paste(collapse = '|') in R.
        text += row ? "|" : "\t";
        const CsvColumn& labels = table.rowLabels;
        // Without a text label column the labels are 1, 2, ..., the default rownames R gives a
        // read.csv result.
        text += labels.kind != ColumnKind::Texts ? std::to_string(row + 1) : labels.texts.Text(labels.codes[row]);
    }
    return text + '\n';
}

// The printed lines have the same layout as Describe, so one string comparison checks names,
// types, values, missing cells and row labels together.
std::string DescribeInR(const std::string& path, const std::string& arguments) {
    return crosscheck::RunRText(
        "d <- read.csv('" + path + "'" + arguments + ")\n"
        "for (n in names(d)) {\n"
        "  x <- d[[n]]\n"
        "  v <- if (is.numeric(x)) sprintf('%.17g', x) else x\n"
        "  cat(n, if (is.numeric(x)) 'num' else 'text', paste(ifelse(is.na(x), '<NA>', v), collapse = '|'), sep = '\\t')\n"
        "  cat('\\n')\n"
        "}\n"
        "cat('rows', paste(rownames(d), collapse = '|'), sep = '\\t')\n"
        "cat('\\n')\n");
}

// The writer runs on its own thread so that a text larger than the pipe buffer cannot block before
// the reader drains it. Closing the write end gives the reader end of input.
CsvTable ReadFromPipe(const std::string& text, const CsvFormat& format) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
    std::thread writer([&] {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(ends[1], text.data() + done, text.size() - done);
            // On a failed write the loop stops and the pipe closes, so the reader sees truncated
            // input instead of waiting.
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(ends[1]);
    });
    CsvTable table = ReadCsvStream(ends[0], "<stdin>", format);
    // Joined before the read end is closed, so the writer never writes to a closed pipe.
    writer.join();
    ::close(ends[0]);
    return table;
}

class CsvAsR : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvAsR, ReadsWhatReadCsvReads) {
    NPAR_REQUIRE_R();
    const CsvCase& c = GetParam();
    const crosscheck::TemporaryText file(c.text, c.suffix);
    // For Stdin the file still exists, because R reads the same text from it.
    const CsvTable table = c.source == Source::Stdin ? ReadFromPipe(c.text, c.format) : ReadCsvFile(file.Path(), c.format);
    EXPECT_EQ(Describe(table), DescribeInR(file.Path(), c.rArguments));
}

CsvFormat Format(char delimiter, char decimal, std::vector<std::string> naValues = {}) { return CsvFormat{delimiter, decimal, std::move(naValues)}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvAsR,
    testing::Values(
        CsvCase{"R write.csv with row names",
                "\"\",\"mpg\",\"am\",\"model\"\n\"Mazda RX4\",21,1,\"a\"\n\"Datsun 710\",22.8,NA,\"b\"\n\"Valiant\",18.1,0,\"c, d\"\n", ".csv",
                Format(0, '.'), Source::File, ", row.names = 1"},
        CsvCase{"semicolon with decimal comma", "x;y;g\n1,5;-2;a\n2;3,25;b\n;1e3;NA\n", ".csv", Format(0, ','), Source::File,
                ", sep = ';', dec = ','"},
        CsvCase{"a point is text under a decimal comma", "x;y\n1,5;1.5\n2;2\n", ".csv", Format(';', ','), Source::File, ", sep = ';', dec = ','"},
        CsvCase{"tab-separated, sniffed", "a\tb\tc\n1\tx y\t2.5\n3\t\"q\"\tNA\n", ".txt", Format(0, '.'), Source::File, ", sep = '\\t'"},
        CsvCase{"tab-separated by its extension", "a,b\tc\n1,2\t3\n", ".tsv", Format(0, '.'), Source::File, ", sep = '\\t', check.names = FALSE"},
        CsvCase{"standard input", "v,w\n1,a\n2,b\n\n4,c\n", ".csv", Format(0, '.'), Source::Stdin, ""},
        CsvCase{"extra missing-value markers", "a,b\n1,x\n.,N/A\n3,y\nNA,.\n", ".csv", Format(0, '.', {".", "N/A"}), Source::File,
                ", na.strings = c('NA', '.', 'N/A')"},
        CsvCase{"semicolons outnumber commas in the header", "\"a,1\";b;c\n1;2;3\n", ".csv", Format(0, '.'), Source::File,
                ", sep = ';', check.names = FALSE"}),
    [](const testing::TestParamInfo<CsvCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so "standard input"
        // becomes "standard_input".
        std::string name;
        for (const char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
