// The stored document made with the long value-table rows spliced in must be the one made by
// parsing and writing the whole planner text, byte for byte.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedPlanner.h"
#include "component/LongRowSplice.h"
#include "component/ResultAssembly.h"

namespace {

using Copies = std::map<std::string, std::string>;

MCVarList Fields(const std::vector<std::string>& names, const std::string& ordinal = "") {
    MCVarList vars;
    for (const std::string& name : names) {
        if (name == ordinal) {
            vars.AddNewVar(std::make_unique<MCCatVar>(name, "", kStorageInteger, false, true,
                                                      std::vector<MCCategory>{{1.0, "1", "low"}, {2.0, "2", ""}}));
        } else {
            vars.AddNewVar(std::make_unique<MCContVar>(name, "", kStorageReal));
        }
    }
    return vars;
}

// A value table as the result writer writes it.
std::string Interval(const std::string& counts, const std::string& values) {
    return "<SimpleTable name=\"Interval\">\n<RowNames>count;value</RowNames>\n<ColumnNames />\n<Row>" + counts +
           "</Row>\n<Row>" + values + "</Row>\n</SimpleTable>";
}

// `cells` cells of a value row: short decimals, -0, whole numbers and a missing value.
std::string LongRow(int cells, int seed) {
    std::string row;
    for (int i = 0; i < cells; ++i) {
        if (i > 0) row += ';';
        row += i == 7 ? "-0" : i == 11 ? "__MISSING__" : std::to_string((i * 7919 + seed) % 100003 - 50000) + ".25";
    }
    return row;
}

std::string Document(const MCVarList& vars, const std::string& variableRows, const std::string& fieldRows,
                     const std::string& extraTables = "") {
    const std::string algorithm =
        "<Algorithm name=\"RFriedmansTwoWayByRanks\" type=\"hypothesis_test\"><StructuredTable name=\"Condition\">"
        "<Attribute name=\"ConditionKey\" value=\"k\"/><Attribute name=\"%0\" value=\"0;1\"/></StructuredTable>"
        "<StructuredTable name=\"VariableInformation\"><Attribute name=\"GroupIndex\" value=\"0\"/>" + variableRows +
        "</StructuredTable>" + extraTables + "</Algorithm>";
    std::string text = PlannerDocument(vars, algorithm);
    // Each field's information holds a value table.
    for (int32_t i = 0; i < vars.Size(); ++i) {
        const std::string empty = "<FieldInfo varIndex=\"" + std::to_string(i) + "\"/>";
        const std::string full = "<FieldInfo varIndex=\"" + std::to_string(i) + "\"><StructuredTable name=\"ContinuousDistribution\">" +
                                 fieldRows + "</StructuredTable></FieldInfo>";
        text.replace(text.find(empty), empty.size(), full);
    }
    return text;
}

struct Case {
    const char* name;
    MCVarList vars;
    Copies copies;
    std::string text;
    std::size_t cutRows;  // rows of at least 1 character that can be cut
};

TEST(LongRowSplice, SplicedDocumentIsTheWholeParsesByteForByte) {
    const std::string longRow = LongRow(5000, 1);
    const std::string counts = LongRow(3000, 2);
    std::vector<Case> cases;
    cases.push_back({"long rows in a test and in every field", Fields({"x", "y"}), {},
                     Document(Fields({"x", "y"}), Interval(counts, longRow), Interval(counts, LongRow(4000, 3))), 6});
    cases.push_back({"a row with entities and one beyond ASCII stay in the parse", Fields({"x"}), {},
                     Document(Fields({"x"}), Interval("1;2", "a&amp;b;&lt;c&gt;;&quot;d&quot;"),
                              Interval("3;4", "caf\xC3\xA9;5")), 2});
    // Rows 6 and 7 are those of the dropped field; a text that reads like the mark of one of them
    // must not receive it.
    cases.push_back({"the copy field's information and its rows are dropped", Fields({"A", "B", "$_B"}, "B"),
                     {{"B", "$_B"}}, Document(Fields({"A", "B", "$_B"}, "B"), Interval("1", "2"), Interval(counts, longRow),
                                              "<StructuredTable name=\"Notes\"><Attribute name=\"n\" value=\"v\"/>"
                                              "<SimpleTable name=\"Other\"><Row>npar-long-row-0-7.</Row></SimpleTable>"
                                              "</StructuredTable>"), 8});
    cases.push_back({"escaped texts and a mark-like text elsewhere", Fields({"x"}), {},
                     Document(Fields({"x"}), Interval("1", "2"), Interval("1", "2"),
                              "<StructuredTable name=\"PairwiseResult\"><SimpleTable name=\"PairwiseInfo\">"
                              "<RowNames>a&amp;b;&lt;npar-long-row-0-0.</RowNames><Row>0;0</Row></SimpleTable>"
                              "</StructuredTable>"), 4});
    cases.push_back({"empty rows and a table without rows", Fields({"x"}), {},
                     Document(Fields({"x"}), Interval("", ""), "<SimpleTable name=\"Interval\"><RowNames>count;value</RowNames></SimpleTable>"), 0});
    cases.push_back({"not a result document", Fields({"x"}), {},
                     "<Other>" + Interval(counts, longRow) + "</Other>", 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutLongRows(c.text, 1).rows.size(), c.cutRows);
        const std::string whole = AssembleResultText(c.text, c.vars, c.copies, std::numeric_limits<std::size_t>::max());
        EXPECT_EQ(AssembleResultText(c.text, c.vars, c.copies, 1), whole);
        EXPECT_EQ(AssembleResultText(c.text, c.vars, c.copies, kLongRow), whole);
        // The same rows set aside by the writer, under the writer's mark: refused when a text of
        // the document holds that mark, else the same document.
        const CutRows cut = CutLongRows(c.text, 1);
        LongTextAside aside(1, AsideMark());
        std::ostringstream marks;
        for (std::string_view row : cut.rows) ASSERT_TRUE(aside.Take(marks, std::string(row), false));
        std::string skeleton = cut.rows.empty() ? c.text : cut.skeleton;
        for (std::size_t at = cut.rows.empty() ? std::string::npos : skeleton.find(cut.mark); at != std::string::npos;
             at = skeleton.find(cut.mark, at + 1))
            skeleton.replace(at, cut.mark.size(), AsideMark());
        const bool holdsMark = c.text.find(AsideMark()) != std::string::npos;
        const auto assembled = AssembleAsideText(skeleton, aside, c.vars, c.copies);
        if (holdsMark || c.text.rfind("<Other>", 0) == 0) {
            EXPECT_FALSE(assembled.has_value());
        } else {
            EXPECT_EQ(assembled, whole);
        }
    }
}

// A mark found twice, or without its row's number, is not spliced: the caller then parses the
// whole text.
TEST(LongRowSplice, RefusesMarksThatAreNotEachARowOnce) {
    const std::string text = "<SimpleTable name=\"Interval\"><Row>12345</Row><Row>678</Row></SimpleTable>";
    const CutRows cut = CutLongRows(text, 4);
    ASSERT_EQ(cut.rows.size(), 1u);
    const std::string mark = cut.mark + "0.";
    struct Splice {
        std::string assembled;
        std::optional<std::string> expected;
    };
    const Splice splices[] = {{"<a>" + mark + "</a>", "<a>12345</a>"},
                              {"<a></a>", "<a></a>"},
                              {"<a>" + mark + mark + "</a>", std::nullopt},
                              {"<a>" + cut.mark + "1.</a>", std::nullopt},
                              {"<a>" + cut.mark + "0</a>", std::nullopt},
                              {"<a>" + cut.mark, std::nullopt}};
    for (const Splice& s : splices) EXPECT_EQ(SpliceRows(s.assembled, cut), s.expected) << s.assembled;
}

}  // namespace
