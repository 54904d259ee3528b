// Which columns a run reads: those the analysis can need, every one when nothing is named; the
// columns not read still appear wherever the data's columns are listed.

#include <gtest/gtest.h>

#include "host/ProgramRunner.h"
#include "host/input/ColumnChoice.h"
#include "host/input/InputLoading.h"

namespace {

std::vector<std::string> FieldNames(const ResolvedData& data) {
    std::vector<std::string> names;
    for (const ResolvedField& field : data.fields) names.push_back(field.name);
    return names;
}

class Columns : public testing::Test {
protected:
    ScratchFolder scratch_;
    CommandLine line_;

    void SetUp() override {
        WriteWhole(scratch_.Path() / "d.csv", "x,y,g,w,when\n1,2,a,1,2020-01-01\n3,4,b,2,2020-01-02\n5,6,a,1,\n");
        line_.data = (scratch_.Path() / "d.csv").string();
    }
    std::string Write(const std::string& name, const std::string& text) {
        WriteWhole(scratch_.Path() / name, text);
        return (scratch_.Path() / name).string();
    }
};

TEST_F(Columns, OnlyTheNamedFieldsAreRead) {
    line_.request.independent = {"x"};
    line_.request.group = "g";
    line_.overrides.weight = "w";
    const ResolvedData data = LoadData(line_, nullptr);
    EXPECT_EQ(FieldNames(data), (std::vector<std::string>{"x", "g", "w"}));
    EXPECT_EQ(data.columnNames, (std::vector<std::string>{"x", "y", "g", "w", "when"}));
    EXPECT_EQ(data.RowCount(), 3u);
    try {
        line_.request.oneSample = {"z"};
        ParameterText(line_, data);
        FAIL() << "an unknown field was accepted";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("(columns: x, y, g, w, when)"), std::string::npos) << error.what();
    }
}

TEST_F(Columns, ParametersModelFileAndNothingNamed) {
    // Every text and attribute value of the parameter document that names a column.
    line_.params = Write("p.xml", "<parameters><list name=\"oneSampleVariables\" of=\"string\"><item> y </item></list>"
                                  "<string name=\"note\" value=\"g\">not a column</string></parameters>");
    EXPECT_EQ(FieldNames(LoadData(line_, nullptr)), (std::vector<std::string>{"y", "g"}));
    // The model file's weight and described fields; a date field kept as text from the start.
    line_.params.clear();
    line_.request.oneSample = {"x"};
    line_.model = Write("m.xml", "<DataModel frequencyWeight=\"w\"><Field name=\"when\" storage=\"date\"/></DataModel>");
    const CsvColumnChoice choice = ChooseColumns(line_, ReadWhole(line_.model));
    EXPECT_EQ(choice.texts, std::vector<std::string>{"when"});
    const ResolvedData data = LoadData(line_, nullptr);
    EXPECT_EQ(FieldNames(data), (std::vector<std::string>{"x", "w", "when"}));
    EXPECT_EQ(data.Find("when")->values[1] - data.Find("when")->values[0], 1.0) << "a day later";
    // Nothing named: the analysis may choose among all fields.
    line_.model.clear();
    line_.request.oneSample.clear();
    EXPECT_EQ(FieldNames(LoadData(line_, nullptr)).size(), 5u);
}

TEST_F(Columns, ReadingStopsWhenCancelled) {
    line_.request.oneSample = {"x"};
    EXPECT_THROW(LoadData(line_, nullptr, [] { return true; }), ReadCancelled);
}

}  // namespace
