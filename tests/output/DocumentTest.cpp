/*
 * Checks the XML result document that NPARPlanner writes, and the result_tables helpers that
 * format its rows. DocumentRun runs the planner once over six weighted rows and writes the
 * document on demand. Most tests reparse that text with pugixml and walk down to NPAROutput to
 * check element order, attributes and row texts. The FieldInfos test builds the univariate
 * statistics itself and calls CreateFieldInfo directly. The result_tables tests compare rows cell
 * by cell, one long set against snprintf's own formatting under a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

#include "DocumentCheck.h"
#include "data/InitialDataReader.h"
#include "data/NParMemoIterator.h"
#include "data/UnivariateStore.h"
#include "output/DataDictionary.h"
#include "output/FieldInfos.h"
#include "output/ResultTables.h"
#include "output/ResultWriter.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

namespace {

// Holds every XML special character. As a category it must read back unchanged once the parser
// undoes the XML escaping, and EscapeCategoryText must leave it as it is.
const std::string kOddCategory = "x&<>\"y'";

// A planner run over: 0 "s" strings (one with ";" and one with XML specials), 1 "g" numeric,
// 2 "x" continuous, 3 "id" case identifier, 4 "w" weight, 5 "d" date.
struct DocumentRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;

    DocumentRun() {
        list.AddNewVar(fixtures::Strings("s", {"a;b", kOddCategory, "back\\slash"}));
        list.AddNewVar(std::make_unique<MCCatVar>("g", "Group label", kStorageInteger, false, true,
                                                  std::vector<MCCategory>{{1.0, "1", "low"}, {2.0, "2", ""}}));
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("id"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Continuous("d", kStorageDate));
        list.SetFreqWeightVariable(4);
        // Of these, the first and the last are what the Counts element shows as totalFreq and
        // droppedFreq.
        list.SetCounts(12.0, 6.0, 1.0, 0.0, 2.0);
        for (int i = 0; i < 6; ++i) {
            // Row i gives s the category i % 3 and g the value i % 2; x is i * 1.5, id is i + 1,
            // the weight is 2 and the date is fixed. So each s category is on two rows, for
            // example rows 0 and 3 for category 0, and the six rows weigh 12 in all.
            source.Add({static_cast<double>(i % 3), static_cast<double>(i % 2), i * 1.5, i + 1.0, 2.0, 19000.0});
        }
        // Making "id" the case identifier keeps it out of FieldInfos, even though a chi-square
        // entry below asks for it.
        settings.AddSetting("caseIDVariableName", "id");
        settings.AddSetting("NParStatXMLModelID", 7);
        for (const char* field : {"s", "g", "id"}) {
            MCSettings entry;
            entry.AddSetting("variableName", field);
            entry.AddSetting("classFormation", "getFromData");
            settings.AddSetting("OChiSquare", entry);
        }
    }
    // The planner is built and run on the first call only, so later calls write again from the
    // same run. A null header makes the writer use its built-in texts.
    std::string Write(const HostInformation* header = nullptr) {
        if (!planner) {
            planner = std::make_unique<NPARPlanner>(settings, list);
            EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        }
        std::ostringstream out;
        EXPECT_TRUE(planner->WriteResults(out, header).IsOK());
        EXPECT_TRUE(document_check::WellFormedDocument(out.str()));
        return out.str();
    }
};

std::vector<std::string> ChildNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) names.emplace_back(child.name());
    return names;
}

// pugixml returns an empty node when a step is missing, and an empty node's attributes read as "".
// So a wrong layout fails the checks instead of crashing.
pugi::xml_node NPAROutput(const pugi::xml_document& doc) {
    return doc.child("StatXML").child("Extension").child("NPAROutput");
}

}  // namespace

TEST(ResultDocument, ReparsesWithTheDocumentSkeleton) {
    DocumentRun run;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(run.Write().c_str()));
    pugi::xml_node root = doc.child("StatXML");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"PMMLModel", "DescriptiveModel", "Extension"}));
    EXPECT_STREQ(root.attribute("version").value(), "1.0");
    EXPECT_STREQ(root.attribute("xmlns:xsi").value(), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_NE(std::string(root.attribute("xsi:schemaLocation").value()).find("StatXML_7.0.xsd"), std::string::npos);
    EXPECT_STREQ(root.child("PMMLModel").attribute("modelID").value(), "7");
    EXPECT_STREQ(root.child("PMMLModel").attribute("modelType").value(), "NonParametricTests");
    EXPECT_EQ(ChildNames(root.child("PMMLModel")), std::vector<std::string>{"PredictiveSummary"});
    pugi::xml_node counts = root.child("DescriptiveModel").child("DescriptiveSummary").child("Counts");
    EXPECT_STREQ(counts.attribute("totalFreq").value(), "12");
    EXPECT_STREQ(counts.attribute("droppedFreq").value(), "2");
    EXPECT_EQ(ChildNames(NPAROutput(doc)),
              (std::vector<std::string>{"Header", "DataDictionary", "NonParametricTests", "FieldInfos"}));
    pugi::xml_node tests = NPAROutput(doc).child("NonParametricTests");
    // There is one test per OChiSquare entry. DocumentRun never sets missingTreatment, so
    // "analysis" is what the writer gives when the key is absent.
    EXPECT_STREQ(tests.attribute("number").value(), "3");
    EXPECT_STREQ(tests.attribute("missingTreatment").value(), "analysis");
    EXPECT_STREQ(tests.attribute("ksSimCILevel").value(), "99");
    EXPECT_EQ(ChildNames(tests), (std::vector<std::string>(3, "Algorithm")));
}

TEST(ResultDocument, DataDictionaryDescribesEveryFieldAndRoundTripsCategoryTexts) {
    DocumentRun run;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(run.Write().c_str()));
    pugi::xml_node dictionary = NPAROutput(doc).child("DataDictionary");
    EXPECT_STREQ(dictionary.attribute("numberOfFields").value(), "6");
    std::vector<std::string> types;
    for (const auto& field : dictionary.children("DataField")) {
        types.push_back(std::string(field.attribute("optype").value()) + "/" + field.attribute("dataType").value());
    }
    EXPECT_EQ(types, (std::vector<std::string>{"categorical/string", "categorical/double", "continuous/double",
                                               "continuous/double", "continuous/double",
                                               "continuous/dateDaysSince[1970]"}));
    pugi::xml_node strings = dictionary.find_child_by_attribute("DataField", "name", "s");
    EXPECT_FALSE(strings.attribute("displayName"));
    std::vector<std::string> values;
    for (const auto& value : strings.children("Value")) values.emplace_back(value.attribute("value").value());
    // ";" becomes "\;" and "\" becomes "\\". The XML specials of kOddCategory read back exactly as
    // they were written.
    EXPECT_EQ(values, (std::vector<std::string>{"a\\;b", kOddCategory, "back\\\\slash"}));
    pugi::xml_node numbers = dictionary.find_child_by_attribute("DataField", "name", "g");
    EXPECT_STREQ(numbers.attribute("displayName").value(), "Group label");
    // The first category keeps its display text "low". The second, whose display text is empty,
    // has no displayValue but is still marked valid.
    EXPECT_STREQ(numbers.first_child().attribute("displayValue").value(), "low");
    EXPECT_FALSE(numbers.last_child().attribute("displayValue"));
    EXPECT_STREQ(numbers.last_child().attribute("property").value(), "valid");
}

TEST(ResultDocument, FieldInfosCarryTheDescribedCategoricalCounts) {
    DocumentRun run;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(run.Write().c_str()));
    std::vector<std::string> described;
    for (const auto& info : NPAROutput(doc).child("FieldInfos").children("FieldInfo")) {
        described.emplace_back(info.attribute("varIndex").value());
    }
    // Fields 0 and 1 are described from their chi-square entries. Field 3 also has an entry but is
    // the case identifier, and fields 2, 4 and 5 have no entry.
    EXPECT_EQ(described, (std::vector<std::string>{"0", "1"}));
    pugi::xml_node distribution = NPAROutput(doc).child("FieldInfos").first_child().first_child();
    EXPECT_STREQ(distribution.attribute("name").value(), "CategoricalDistribution");
    // The total is six rows times weight 2, which gives 12.
    EXPECT_STREQ(distribution.child("Attribute").attribute("value").value(), "12");
    pugi::xml_node interval = distribution.child("SimpleTable");
    EXPECT_STREQ(interval.child("RowNames").text().get(), "count;value");
    // Each of the three s categories is on two rows of weight 2, so the counts are 4, 4, 4. The
    // next row holds the category indices 0, 1, 2.
    EXPECT_STREQ(interval.child("Row").text().get(), "4;4;4");
    EXPECT_STREQ(interval.child("Row").next_sibling("Row").text().get(), "0;1;2");
}

TEST(FieldInfos, LeaveOutWeightCaseIdentifierAndUndescribedFields) {
    DocumentRun run;
    std::vector<int32_t> fields{0, 1, 2, 3, 4, 5};
    InitialDataReader reader(&run.source, false, &fields, &run.list);
    ASSERT_TRUE(reader.Read().IsOK());
    NParMemoIterator memo;
    memo.SetStore(&reader);
    UnivariateStore store(&memo, &run.list);
    for (int32_t field : {2, 3, 4, 5}) {
        for (int32_t code : {6, 2, 3, 0, 1}) store.Request(field, code);
    }
    store.SetWeightIndex(4);
    ASSERT_TRUE(store.Run().IsOK());
    UnivariateResults results(&store);
    std::vector<std::unique_ptr<XMLElement>> infos;
    for (int32_t field = 0; field < run.list.Size(); ++field) {
        // The 4 and 3 are DocumentRun's weight and case-identifier fields. Only fields that come
        // back with a FieldInfo are kept.
        if (auto info = CreateFieldInfo(run.list, results, field, 4, 3)) infos.push_back(std::move(info));
    }
    // Only x remains. Fields 0 and 1 were never requested, 3 and 4 are passed as identifier and
    // weight, and the date field 5 gives none either.
    ASSERT_EQ(infos.size(), 1u);
    const XMLElement& info = *infos[0];
    EXPECT_EQ(*info.GetAttribute("varIndex"), "2");
    const XMLElement& distribution = *info.GetChildren()[0];
    EXPECT_EQ(*distribution.GetAttribute("name"), "ContinuousDistribution");
    // Worked numbers: x is 0, 1.5, 3, 4.5, 6 and 7.5, each with weight 2, so TotalN is 12 and the
    // mean is 3.75. The squared deviations 14.0625, 5.0625 and 0.5625 occur twice each and sum to
    // 39.375. Times 2 and over 12 - 1 this is the variance, and its root is StdDev, formatted the
    // way the writer formats doubles.
    std::vector<std::string> attributes;
    for (const auto& child : distribution.GetChildren()) {
        if (child->GetTag() == "Attribute") attributes.push_back(*child->GetAttribute("name") + "=" + *child->GetAttribute("value"));
    }
    // x = 0, 1.5, ..., 7.5, each weighted 2.
    EXPECT_EQ(attributes, (std::vector<std::string>{"TotalN=12", "Min=0", "Max=7.5", "Mean=3.75",
                                                    "StdDev=" + result_tables::FormatDouble(std::sqrt(2 * 39.375 / 11))}));
    const XMLElement* interval = distribution.FindChild("SimpleTable");
    ASSERT_NE(interval, nullptr);
    // Five non-empty intervals and the zeros pair at the end.
    EXPECT_EQ(interval->GetChildren()[2]->GetText(), "2;2;2;2;2;2");
    // Children 0 and 1 are RowNames and ColumnNames, so children 2 and 3 are the count row and the
    // value row.
    EXPECT_EQ(interval->GetChildren()[3]->GetText(), "1.5;3;4.5;6;7.5;0");
}

TEST(ResultDocument, HeaderUsesTheHostsTextsOrBuiltInOnes) {
    DocumentRun run;
    pugi::xml_document plain;
    ASSERT_TRUE(plain.load_string(run.Write().c_str()));
    pugi::xml_node application = NPAROutput(plain).child("Header").child("Application");
    EXPECT_STREQ(application.attribute("name").value(), "NonparametricTests");
    EXPECT_FALSE(application.attribute("version"));
    EXPECT_STRNE(NPAROutput(plain).child("Header").attribute("copyright").value(), "");

    HostInformation host{"Analyst", "2.1", "(c) host", false};
    pugi::xml_document given;
    ASSERT_TRUE(given.load_string(run.Write(&host).c_str()));
    pugi::xml_node header = NPAROutput(given).child("Header");
    EXPECT_STREQ(header.attribute("copyright").value(), "(c) host");
    EXPECT_STREQ(header.child("Application").attribute("name").value(), "Analyst");
    EXPECT_STREQ(header.child("Application").attribute("version").value(), "2.1");
}

TEST(ResultDocument, CanBeWrittenAgainFromTheSameRun) {
    DocumentRun run;
    const std::string first = run.Write();
    // Writing does not use up the run's results: a second write gives the same text byte for byte.
    EXPECT_EQ(run.Write(), first);
    EXPECT_NE(first.find("OChiSquare"), std::string::npos);
}

TEST(ResultTables, SharedShapes) {
    XMLElement parent("Algorithm");
    // An empty box gives five empty cells joined by ";". The value 1e20 is written as "1e+20".
    result_tables::AddBoxTable(parent, {});
    result_tables::AddBoxTable(parent, {1.0, 2.5, 3.0, 4.0, 1e20});
    result_tables::AddOutliersTable(parent, {}, {}, {}, {});
    // Each list comes out reversed and cut toward zero, two lists to a row. {1, 2} and {9, 10}
    // give "2;1;10;9", and {11, 12.9} and {-3.7, 14} give "12;11;14;-3". The empty lists above
    // give two empty rows.
    result_tables::AddOutliersTable(parent, {1.0, 2.0}, {9.0, 10.0}, {11.0, 12.9}, {-3.7, 14.0});
    // Pairs with count 0 are dropped, which leaves the counts "2;1" and the values "1.25;3".
    result_tables::AddIntervalTable(parent, {{0, 0.0}, {2, 1.25}, {1, 3.0}, {0, 0.0}});
    // Each count lands at its category index among 3 categories, and the unlisted index 1 gets 0.
    // The rows are "5;0;7" and "0;1;2".
    result_tables::AddCategoryIntervalTable(parent, {{0, 5}, {2, 7}}, 3);
    std::vector<std::string> rows;
    for (const auto& table : parent.GetChildren()) {
        for (const auto& child : table->GetChildren()) {
            if (child->GetTag() == "Row") rows.push_back(child->GetText());
        }
    }
    EXPECT_EQ(rows, (std::vector<std::string>{";;;;", "1;2.5;3;4;1e+20", "", "", "2;1;10;9", "12;11;14;-3",
                                              "2;1", "1.25;3", "5;0;7", "0;1;2"}));
    EXPECT_EQ(result_tables::JoinRow({}), "");
    EXPECT_EQ(result_tables::JoinRow({"", "a"}), ";a");
}

// A row's text read while it is still being built (a table's rows are read as they are made),
// then added to with numbers and texts alike, across many cells: each reading is the cells so far.
TEST(ResultTables, ARowReadMidwayGoesOnWithEveryKindOfCell) {
    result_tables::RowText row;
    std::string expected;
    // It is called before the row receives the cell, so row.Empty() still decides the separator
    // when every cell so far was empty and left expected as "".
    const auto add = [&](const std::string& cell) { expected += (expected.empty() && row.Empty() ? "" : ";") + cell; };
    for (int i = 0; i < 3000; ++i) {
        switch (i % 5) {
            case 0: add(std::to_string(i)); row.AddInteger(i); break;
            case 1: add(std::to_string(i) + ".5"); row.AddDouble(i + 0.5); break;
            case 2: add("t" + std::to_string(i)); row.Add("t" + std::to_string(i)); break;
            case 3: add(""); row.Add(""); break;
            default: add("-1e+300"); row.AddDouble(-1e300); break;
        }
        // The row is read at every 97th cell and at the end of every 500. Each reading is followed
        // by more cells of every kind.
        if (i % 97 == 0 || i % 500 == 499) {
            ASSERT_EQ(row.Text(), expected) << i;
        }
    }
    EXPECT_EQ(std::move(row).Take(), expected);
}

// A long per-value table, written as an element, against the old writer's text: every value
// printf's "%.15g" (a point whatever the locale), "__MISSING__" for what is not finite, counts in
// decimal, cells joined by ";", nothing escaped. The shapes: short decimals of data, computed
// midpoints of 16 or 17 digits, whole numbers, tiny and huge values, subnormals, both zeros.
TEST(ResultTables, LongPerValueRowsAreWrittenAsPrintfWritesTheirCells) {
    std::mt19937_64 random(42);
    std::normal_distribution<double> normal;
    // Counts go up to 5,000,000,000, beyond the 32-bit range, and must still be written in full
    // decimal.
    std::uniform_int_distribution<int64_t> count(1, 5000000000LL);
    IntervalList intervals;
    // The cases cover both zeros, a subnormal, DBL_MAX, values that "%.15g" must round, and
    // infinity and NaN. The expected text turns the last two into "__MISSING__".
    const double fixedCases[] = {0.0, -0.0, 1e-5, 0.0001, 999999999999999.9, 1e15, 1e300, -1e-300, DBL_MAX,
                                 5e-324, std::nextafter(1.0, 0.0), 9.9999999999999995e-5,
                                 std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double value : fixedCases) intervals.emplace_back(count(random), value);
    for (int i = 0; i < 60000; ++i) {
        const double data = std::round(normal(random) * 1e6) / 1e6;
        const double values[] = {data, data * 0.0381 + 0.019, std::round(data * 1e4), data * 1e-7, data * 1e18};
        for (double value : values) intervals.emplace_back(count(random), value);
    }
    intervals.emplace_back(0, 12.5);  // a count below 1 is left out
    // Under a decimal-comma locale the writer must still print a point. If the locale is not
    // installed, setlocale returns null and nothing is switched.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    XMLElement parent("Parent");
    result_tables::AddIntervalTable(parent, intervals);
    std::ostringstream written;
    WriteElement(written, *parent.GetChildren()[0], true, 1);
    // "C" is restored before the expected cells are made, so snprintf writes them with a point.
    if (old != nullptr) std::setlocale(LC_NUMERIC, "C");

    std::string counts;
    std::string values;
    for (const auto& [n, value] : intervals) {
        if (n < 1) continue;
        char cell[64];
        const bool first = counts.empty();
        counts += (first ? "" : ";") + std::to_string(n);
        std::snprintf(cell, sizeof cell, "%.15g", value);
        values += (first ? "" : ";") + (std::isfinite(value) ? std::string(cell) : std::string("__MISSING__"));
    }
    EXPECT_EQ(written.str(), "  <SimpleTable name=\"Interval\">\n    <RowNames>count;value</RowNames>\n"
                             "    <ColumnNames></ColumnNames>\n    <Row>" + counts + "</Row>\n    <Row>" + values +
                             "</Row>\n  </SimpleTable>");
}

TEST(ResultTables, AStringCategoryEscapesSemicolonAndBackslash) {
    // Only ";" and "\" get a backslash. The XML specials are left for the XML writer to escape.
    EXPECT_EQ(EscapeCategoryText("a;b\\c"), "a\\;b\\\\c");
    EXPECT_EQ(EscapeCategoryText(kOddCategory), kOddCategory);
}
