/*
 * Checks how CSV columns become ResolvedFields with a level, a storage, categories with codes,
 * values and user-missing marks, from the cells, a DataModel XML text and command-line
 * FieldOverrides. ResolveCsv and ErrorOf come from HostDataFixture; the expected texts show the
 * data named d.csv and the model m.xml. The note tests run the steps one at a time: ParseCsvText,
 * ProfileColumns, InferModel and ApplyDefaultLevels, then InferenceNotes and LevelNotes, which
 * take the table, profiles and model from those earlier steps.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "HostDataFixture.h"
#include "cfapi/cf_api.h"
#include "host/cli/HostError.h"

namespace {

// Gives "level/storage", such as "nominal/string".
std::string Kind(const ResolvedField& field) {
    return std::string(LevelName(field.level)) + "/" + std::string(StorageName(field.storage));
}

// Lists categories in field order as text, "=label" when labelled, "(um)" when user-missing.
std::string Categories(const ResolvedField& field) {
    std::string text;
    for (const ResolvedCategory& category : field.categories) {
        text += (text.empty() ? "" : ",") + category.text;
        if (!category.label.empty()) text += "=" + category.label;
        if (category.userMissing) text += "(um)";
    }
    return text;
}

// Copies the codes into a vector<int> so they compare with literal lists.
std::vector<int> Codes(const ResolvedField& field) { return std::vector<int>(field.codes.begin(), field.codes.end()); }

struct InferenceCase {
    std::string cells;  // one column, cells separated by '|'
    std::string kind;
};

void PrintTo(const InferenceCase& c, std::ostream* os) { *os << c.cells << ' ' << c.kind; }

class Inference : public testing::TestWithParam<InferenceCase> {};

// Builds a one-column file headed "v", each '|' starting a new row; a trailing '|' leaves an empty
// last cell.
TEST_P(Inference, LevelAndStorageFollowTheCells) {
    std::string csv = "v\n";
    for (char c : GetParam().cells) csv += c == '|' ? '\n' : c;
    csv += "\n";
    EXPECT_EQ(Kind(ResolveCsv(csv).fields[0]), GetParam().kind) << GetParam().cells;
}

// 1e3, +4 and a padded 7 read as whole numbers; inf, 0x10 and a quoted "1,5" make the column text;
// the 18-digit number turns the column real. Columns with two distinct values (0 and 1, or 0.5 and
// 2) read as nominal while keeping numeric storage, whereas 1, 2, -3 stays continuous.
INSTANTIATE_TEST_SUITE_P(Cases, Inference,
                         testing::Values(InferenceCase{"1|2|-3", "continuous/integer"},
                                         InferenceCase{"1|2.5|3|", "continuous/real"},
                                         InferenceCase{"1e3|+4| 7 ", "continuous/integer"},
                                         InferenceCase{"1|NA|\"\"", "continuous/integer"},
                                         InferenceCase{"1|x|2", "nominal/string"},
                                         InferenceCase{"1|inf", "nominal/string"},
                                         InferenceCase{"0x10|1", "nominal/string"},
                                         InferenceCase{"1|\"1,5\"", "nominal/string"},
                                         InferenceCase{"123456789012345678|1|2", "continuous/real"},
                                         InferenceCase{"0|1|1|NA|0", "nominal/integer"},
                                         InferenceCase{"0.5|2|0.5", "nominal/real"}),
                         ReadableCaseName());

// Numeric categories sort by value, 2, 9, 10, not as text; codes index them, so rows 10, 9, empty,
// 2, 10 give 2, 1, -1, 0, 2, and the empty row's value is CF_SYSMIS. Texts sort by bytes, putting
// "B" before "a" and the non-ASCII text last, so the rows give 2, 0, 1, 3, 2.
TEST(Categories, NumbersInNumericOrderTextInByteOrder) {
    FieldOverrides overrides;
    overrides.ordinal = {"n"};
    const ResolvedData data = ResolveCsv("n,t\n10,b\n9,B\n,a\n2,\xC3\xA9\n10,b\n", "", overrides);
    EXPECT_EQ(Kind(data.fields[0]), "ordinal/integer");
    EXPECT_EQ(Categories(data.fields[0]), "2,9,10");
    EXPECT_EQ(Codes(data.fields[0]), (std::vector<int>{2, 1, -1, 0, 2}));
    EXPECT_EQ(data.fields[0].values[2], CF_SYSMIS);
    EXPECT_EQ(Categories(data.fields[1]), "B,a,b,\xC3\xA9");
    EXPECT_EQ(Codes(data.fields[1]), (std::vector<int>{2, 0, 1, 3, 2}));
}

// The model's order 3, 1, 2 is kept, and 98, 99 follow it because they occur; rows 1, 99, 3, 98
// thus code to 1, 4, 0, 3. IsUserMissing takes a row index, and row 1 holds 99. Field s has
// categories but no level and reads as nominal/string.
TEST(Categories, ModelOrderLabelsAndUserMissingValues) {
    const std::string model = R"(<DataModel>
  <Field name="q" level="ordinal" label="Quality">
    <Category value="3" label="high"/><Category value="1" label="low"/><Category value="2"/>
    <Missing value="99"/><Missing value="98"/>
  </Field>
  <Field name="s"><Category value="no"/><Category value="yes"/><Missing value="?"/></Field>
</DataModel>)";
    const ResolvedData data = ResolveCsv("q,s\n1,yes\n99,no\n3,?\n98,yes\n", model);
    const ResolvedField& q = data.fields[0];
    EXPECT_EQ(q.label, "Quality");
    // User-missing values that occur follow the listed categories, ascending.
    EXPECT_EQ(Categories(q), "3=high,1=low,2,98(um),99(um)");
    EXPECT_EQ(Codes(q), (std::vector<int>{1, 4, 0, 3}));
    EXPECT_TRUE(q.IsUserMissing(1));
    EXPECT_FALSE(q.IsUserMissing(0));
    EXPECT_EQ(Kind(data.fields[1]), "nominal/string");
    EXPECT_EQ(Categories(data.fields[1]), "no,yes,?(um)");
}

// A continuous field has no codes, yet user-missing marks still apply per row by value: row 1
// holds -9.
TEST(Categories, ContinuousFieldUserMissingValues) {
    const ResolvedData data = ResolveCsv("x\n1.5\n-9\n2\n", "<DataModel><Field name=\"x\"><Missing value=\"-9\"/></Field></DataModel>");
    EXPECT_FALSE(data.fields[0].IsUserMissing(0));
    EXPECT_TRUE(data.fields[0].IsUserMissing(1));
    EXPECT_TRUE(data.fields[0].codes.empty());
}

// 1970-01-02 is day 1; 00:01:30 is 90 seconds and 23:59 is 86340; 1970-01-01T00:00:10 is 10. Empty
// and NA cells become CF_SYSMIS in every storage.
TEST(Storage, DatesTimesAndTimestampsBecomeNumbers) {
    const std::string model = R"(<DataModel>
  <Field name="d" storage="date"/><Field name="t" storage="time"/><Field name="ts" storage="timestamp"/>
</DataModel>)";
    const ResolvedData data = ResolveCsv("d,t,ts\n1970-01-02,00:01:30,1970-01-01T00:00:10\n2024-02-29,23:59,2000-03-01 12:00:00.5Z\n,NA,\n", model);
    EXPECT_EQ(Kind(data.fields[0]), "continuous/date");
    EXPECT_EQ(data.fields[0].values, (std::vector<double>{1, 19782, CF_SYSMIS}));
    EXPECT_EQ(data.fields[1].values, (std::vector<double>{90, 86340, CF_SYSMIS}));
    EXPECT_EQ(data.fields[2].values, (std::vector<double>{10, 951912000.5, CF_SYSMIS}));
}

// String storage keeps the leading zero of 01234 as a nominal category, and date storage alone
// makes the field continuous.
TEST(Overrides, StorageWithoutLevelTakesTheLevelItImplies) {
    const ResolvedData data = ResolveCsv("zip,when\n01234,2020-01-01\n", R"(<DataModel><Field name="zip" storage="string"/><Field name="when" storage="date"/></DataModel>)");
    EXPECT_EQ(Kind(data.fields[0]), "nominal/string");
    EXPECT_EQ(Categories(data.fields[0]), "01234");
    EXPECT_EQ(Kind(data.fields[1]), "continuous/date");
}

struct ErrorCase {
    const char* what;
    std::string csv;
    std::string model;
    std::vector<std::string> ordinal, nominal;
    std::string weight;
    std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class ResolutionError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ResolutionError, NamesFileLineAndField) {
    const ErrorCase& c = GetParam();
    // The members are ordinal, nominal, weight and a fourth list left empty here.
    FieldOverrides overrides{c.ordinal, c.nominal, c.weight, {}};
    EXPECT_EQ(ErrorOf([&] { ResolveCsv(c.csv, c.model, overrides); }), c.error) << c.what;
}

// "1.0" repeats "1" by value; model positions count the XML's line breaks; an XML parse error adds
// a column; the --ordinal error lists the file's columns; a weight must be continuous and numeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionError,
    testing::Values(
        ErrorCase{"value outside the listed categories", "q\n1\n5\n", "<DataModel>\n<Field name=\"q\" level=\"nominal\">\n<Category value=\"1\"/></Field></DataModel>", {}, {}, "",
                  "d.csv:3: field \"q\" holds \"5\", which is not among the categories listed for it at m.xml:2 (list every value, or declare it as a user-missing value)"},
        ErrorCase{"integer storage with a fraction", "n\n1\n2.5\n", "<DataModel><Field name=\"n\" storage=\"integer\"/></DataModel>", {}, {}, "",
                  "d.csv:3: field \"n\" holds \"2.5\", which is not a whole number (the field's storage is integer)"},
        ErrorCase{"bad date", "d\n2024-02-30\n", "<DataModel><Field name=\"d\" storage=\"date\"/></DataModel>", {}, {}, "",
                  "d.csv:2: field \"d\" holds \"2024-02-30\", which is not a date (YYYY-MM-DD) (the field's storage is date)"},
        ErrorCase{"text made continuous", "s\nx\n", "<DataModel>\n\n<Field name=\"s\" level=\"continuous\"/></DataModel>", {}, {}, "",
                  "m.xml:3: field \"s\" holds text, so it cannot be continuous (make it nominal or ordinal, or give it a numeric storage)"},
        ErrorCase{"categories on a continuous field", "x\n1\n", "<DataModel><Field name=\"x\"><Category value=\"1\"/></Field></DataModel>", {}, {}, "",
                  "m.xml:1: field \"x\" lists categories but is continuous (give it level=\"nominal\" or \"ordinal\")"},
        ErrorCase{"unknown field in the model", "x\n1\n", "<DataModel>\n<Field name=\"y\"/></DataModel>", {}, {}, "", "m.xml:2: field \"y\" is not a column of the data file"},
        ErrorCase{"bad level", "x\n1\n", "<DataModel><Field name=\"x\" level=\"scale\"/></DataModel>", {}, {}, "",
                  "m.xml:1: level \"scale\" of field \"x\" is not one of continuous, nominal, ordinal"},
        ErrorCase{"unknown attribute", "x\n1\n", "<DataModel><Field name=\"x\" levle=\"nominal\"/></DataModel>", {}, {}, "", "m.xml:1: unknown attribute levle on <Field>"},
        ErrorCase{"field twice", "x\n1\n", "<DataModel><Field name=\"x\"/>\n<Field name=\"x\"/></DataModel>", {}, {}, "", "m.xml:2: field \"x\" is described twice"},
        ErrorCase{"category twice by value", "x\n1\n", "<DataModel><Field name=\"x\" level=\"nominal\"><Category value=\"1\"/>\n<Category value=\"1.0\"/></Field></DataModel>", {}, {}, "",
                  "m.xml:2: category \"1.0\" of field \"x\" is listed twice"},
        ErrorCase{"category that does not read by the storage", "x\n1\n", "<DataModel><Field name=\"x\" storage=\"integer\" level=\"nominal\">\n<Category value=\"one\"/></Field></DataModel>", {}, {}, "",
                  "m.xml:2: category \"one\" of field \"x\" is not a whole number"},
        ErrorCase{"user-missing value that does not read by the storage", "d\n2024-01-01\n", "<DataModel><Field name=\"d\" storage=\"date\">\n<Missing value=\"never\"/></Field></DataModel>", {}, {}, "",
                  "m.xml:2: user-missing value \"never\" of field \"d\" is not a date (YYYY-MM-DD)"},
        ErrorCase{"malformed model XML", "x\n1\n", "<DataModel>\n<Field name=\"x\">\n</DataModel>", {}, {}, "", "m.xml:3:3: malformed XML: Start-end tags mismatch"},
        ErrorCase{"control character in a model file", "x\n1\n", "<DataModel>\n<Field name=\"x\" label=\"a\x02\"/></DataModel>", {}, {}, "",
                  "m.xml:2:25: the control character U+0002 cannot be stored in the XML result document"},
        ErrorCase{"character reference to U+FFFF in a model file", "x\n1\n", "<DataModel>\n<Field name=\"x\" label=\"a&#xFFFF;\"/></DataModel>", {}, {}, "",
                  "m.xml:2: the character U+FFFF cannot be stored in the XML result document (written as a character reference)"},
        ErrorCase{"wrong root", "x\n1\n", "<Model/>", {}, {}, "", "m.xml:1: the root element must be <DataModel>, not <Model>"},
        ErrorCase{"unknown --ordinal field", "x,y\n1,2\n", "", {"z"}, {}, "", "--ordinal: field \"z\" is not a column of d.csv (columns: x, y)"},
        ErrorCase{"ordinal and nominal at once", "x\n1\n", "", {"x"}, {"x"}, "", "field \"x\" is given to both --ordinal and --nominal"},
        ErrorCase{"text weight", "w\nheavy\n", "", {}, {}, "w",
                  "the frequency weight field \"w\" must be a continuous numeric field, but it is nominal with storage string"},
        ErrorCase{"unknown weight in the model", "x\n1\n", "<DataModel frequencyWeight=\"w\"/>", {}, {}, "", "m.xml:1: field \"w\" is not a column of the data file"}),
    ReadableCaseName());

// A note names the line of the first text in a numeric column and every distinct text found, "N/A"
// once though it occurs twice, with a --na-values hint listing them. When one number sits among
// five texts, only "b" is named and no hint is given.
TEST(Notes, ColumnThatTurnsToTextIsNamedWithTheTextsThatDidIt) {
    const struct {
        std::string csv;
        std::string note;
    } cases[] = {
        {"a,b\n1,x\n2,y\n3o,z\n",
         "d.csv:4: column \"a\" holds numbers but also the text \"3o\", so it is read as a nominal text field; if it marks missing values, give --na-values \"3o\""},
        {"a\nN/A\n1\n.\n2\nN/A\n",
         "d.csv:2: column \"a\" holds numbers but also the texts \"N/A\", \".\", so it is read as a nominal text field; if they mark missing values, give --na-values \"N/A,.\""},
        {"a\n1\nb\nc\nd\ne\n", "d.csv:3: column \"a\" holds numbers but also the text \"b\", so it is read as a nominal text field"},
    };
    for (const auto& c : cases) {
        const CsvTable table = ParseCsvText(c.csv, "d.csv");
        const std::vector<ColumnProfile> profiles = ProfileColumns(table);
        const DataModel model = InferModel(table, profiles);
        EXPECT_EQ(InferenceNotes(table, profiles, model), std::vector<std::string>{c.note}) << c.csv;
    }
    // Text columns without numbers need no note.
    const CsvTable table = ParseCsvText("g\nx\ny\n", "d.csv");
    const std::vector<ColumnProfile> profiles = ProfileColumns(table);
    EXPECT_TRUE(InferenceNotes(table, profiles, InferModel(table, profiles)).empty());
}

// With w as the weight, am (0 and 1) becomes nominal with integer storage, cyl with three whole
// values stays continuous, and w stays continuous though it holds two values. The same defaults
// are then applied step by step: with an empty list LevelNotes gives the am and cyl notes, and
// with only mpg listed it gives none.
TEST(Levels, FlagsAreNominalAndFewWholeValuesGetAHint) {
    const std::string csv = "am,cyl,mpg,w\n0,4,21.5,1\n1,6,22.5,2\n1,8,19.25,1\n0,4,30.5,2\n";
    const ResolvedData data = ResolveCsv(csv, "", FieldOverrides{{}, {}, "w", {}});
    EXPECT_EQ(data.Find("am")->level, Level::Nominal);
    EXPECT_EQ(data.Find("am")->storage, Storage::Integer);
    EXPECT_EQ(data.Find("cyl")->level, Level::Continuous);
    EXPECT_EQ(data.Find("w")->level, Level::Continuous) << "a weight of two values stays a weight";

    const CsvTable table = ParseCsvText(csv, "d.csv");
    const std::vector<ColumnProfile> profiles = ProfileColumns(table);
    DataModel model = InferModel(table, profiles);
    const FieldOverrides none{{}, {}, "w", {}};
    ApplyDefaultLevels(model, profiles, none);
    EXPECT_EQ(LevelNotes(model, profiles, none, {}),
              (std::vector<std::string>{"column \"am\" holds two values only (0 and 1), so it is read as nominal; give --continuous am to analyse it as a number",
                                        "column \"cyl\" holds only 3 distinct whole numbers (4, 6 and 8); if they are categories, give --nominal cyl (or --ordinal cyl when they are ordered)"}));
    EXPECT_EQ(LevelNotes(model, profiles, none, {"mpg"}), std::vector<std::string>{}) << "only the analysed fields get notes";
}

// A model level of continuous keeps am continuous, and vs in the fourth list stays continuous;
// --ordinal makes am ordinal; a field given to both --nominal and --continuous is refused.
TEST(Levels, TheModelFileAndTheCommandLineDecide) {
    const std::string csv = "am,vs\n0,1\n1,0\n";
    const ResolvedData kept = ResolveCsv(csv, "<DataModel><Field name=\"am\" level=\"continuous\"/></DataModel>", FieldOverrides{{}, {}, "", {"vs"}});
    EXPECT_EQ(kept.Find("am")->level, Level::Continuous);
    EXPECT_EQ(kept.Find("vs")->level, Level::Continuous);
    EXPECT_EQ(ResolveCsv(csv, "", FieldOverrides{{"am"}, {}, "", {}}).Find("am")->level, Level::Ordinal);
    EXPECT_EQ(ErrorOf([&] { ResolveCsv(csv, "", FieldOverrides{{}, {"am"}, "", {"am"}}); }), "field \"am\" is given to both --nominal and --continuous");
}

}  // namespace
