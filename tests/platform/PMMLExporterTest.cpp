// The data model of chosen variables in PMML style.
#include <gtest/gtest.h>

#include <sstream>

#include "algcore/MCPMMLExporter.h"

namespace {

// Renders the element with WriteTree into a string, so each test can look for exact fragments of
// the markup instead of walking the tree.
std::string Text(const XMLElement& element) {
    std::ostringstream out;
    WriteTree(out, nullptr, element, false);
    return out.str();
}

TEST(PMMLExporter, ExportsTheChosenVariablesWithTypesAndCategories) {
    MCVarList vars;
    vars.AddNewVar(std::make_unique<MCContVar>("x", "Ex", kStorageReal));
    vars.AddNewVar(std::make_unique<MCContVar>("skipped", "", kStorageReal));
    vars.AddNewVar(std::make_unique<MCContVar>("when", "", kStorageDate));
    vars.AddNewVar(std::make_unique<MCCatVar>("n", "", kStorageInteger, false, false,
                                              std::vector<MCCategory>{{1.0, "1", "one"}, {2.5, "", ""}}));
    vars.AddNewVar(std::make_unique<MCCatVar>("s", "", kStorageString, true, true,
                                              std::vector<MCCategory>{{0.0, "a;b", ""}, {0.0, "<&>", "odd"}}));
    // Index 1 is left out, so "skipped" is not chosen, and 17 lies past the five variables; the
    // count of 4 expected below shows that such an index adds no field.
    auto dictionary = MCPMMLExporter::ExportDataModel(vars, {0, 2, 3, 4, 17});
    const std::string text = Text(*dictionary);
    EXPECT_NE(text.find("<DataDictionary numberOfFields=\"4\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<DataField name=\"x\" displayName=\"Ex\" optype=\"continuous\" dataType=\"double\"/>"),
              std::string::npos) << text;
    EXPECT_NE(text.find("<DataField name=\"when\" optype=\"continuous\" dataType=\"dateDaysSince[1970]\"/>"),
              std::string::npos) << text;
    // The second category has empty text and label, so its value is written from the number 2.5
    // and no displayValue attribute appears.
    EXPECT_NE(text.find("<DataField name=\"n\" optype=\"categorical\" dataType=\"integer\">"
                        "<Value value=\"1\" displayValue=\"one\"/><Value value=\"2.5\"/></DataField>"),
              std::string::npos) << text;
    // Text is written as given, so "a;b" stays whole while "<&>" is escaped; this variable, built
    // with both flags true, comes out ordinal.
    EXPECT_NE(text.find("<DataField name=\"s\" optype=\"ordinal\" dataType=\"string\">"
                        "<Value value=\"a;b\"/><Value value=\"&lt;&amp;&gt;\" displayValue=\"odd\"/></DataField>"),
              std::string::npos) << text;
    EXPECT_EQ(text.find("skipped"), std::string::npos);
}

TEST(PMMLExporter, NoIndicesGiveAnEmptyDictionary) {
    MCVarList vars;
    vars.AddNewVar(std::make_unique<MCContVar>("x", "", kStorageReal));
    // An empty index list still yields a DataDictionary element, with numberOfFields "0" and no
    // children.
    auto dictionary = MCPMMLExporter::ExportDataModel(vars, {});
    EXPECT_EQ(*dictionary->GetAttribute("numberOfFields"), "0");
    EXPECT_TRUE(dictionary->GetChildren().empty());
}

}  // namespace
