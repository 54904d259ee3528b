// The component with the real planner, from parameters to the stored document.
#include <gtest/gtest.h>

#include "ComponentDriver.h"
#include "FakeHost.h"
#include "component/ResultAssembly.h"
#include "hostsvc/XMLDocument.h"

namespace {

using Element = hostsvc::XMLElement;

// Configuration sees kInputModel, while execution iterates kPreparedModel, which adds $_B as a
// third column.
const std::string kInputModel =
    DataModel({ContinuousField("A"), CategoricalField("B", "ordinal", {"1", "2", "3", "4"})});
// What the host delivers after applying the requirements: B encoded, and raw again as $_B.
const std::string kPreparedModel =
    DataModel({ContinuousField("A"), CategoricalField("B", "ordinal", {"1", "2", "3", "4"}),
               "<Field name=\"$_B\" level=\"continuous\" storage=\"integer\" copyOf=\"B\"/>"});
// Runs Wilcoxon signed ranks on A and B with a test value of 2, with the automatic one-sample
// choice switched off.
const std::string kWilcoxon = Parameters(
    {StringList("oneSampleVariables", {"A", "B"}), "<bool name=\"isAutomaticallyOneSample\">false</bool>",
     "<settings name=\"OWilcoxonSignedRanks\"><bool name=\"isSelected\">true</bool>"
     "<bool name=\"userSpecifyTestValue\">true</bool><double name=\"testValue\">2</double></settings>"});

// Columns follow kPreparedModel: A, then B's encoded value from 0 to 3, then $_B holding the raw
// value, which is one more than the encoded value in every row.
std::vector<std::vector<double>> Rows() {
    return {{1.5, 0, 1}, {2.5, 1, 2}, {3.5, 2, 3}, {4.5, 3, 4}, {0.5, 3, 4}, {6.5, 2, 3}};
}

std::string Attribute(Element table, const char* name) {
    return table.getElementByAttribute("Attribute", "name", name).getAttribute("value");
}

// The dictionary holds two fields, not three. A's condition has index 0 and no ordinal mark; B's
// has index 1 and OrdinalTreatedAsCont=1. No FieldInfo uses index 2, the copy's column.
TEST(EndToEnd, AnOrdinalFieldTestedThroughItsCopyIsStoredUnderItsOwnIndex) {
    FakeHost host;
    FakeIterator input(kPreparedModel, Rows());
    host.inputModel = kInputModel;
    host.parameters = kWilcoxon;
    host.input = &input;
    ComponentDriver driver(host);
    ASSERT_EQ(driver.configure(), 0u);
    ASSERT_EQ(driver.begin(), 0u) << driver.status;
    ASSERT_EQ(host.entries.size(), 1u);

    auto doc = hostsvc::XMLDocument::parse(host.entries[0].data);
    ASSERT_TRUE(doc->isValid());
    Element output = doc->getRootElement().getElement("Extension").getElement("NPAROutput");
    EXPECT_EQ(output.getElement("DataDictionary").getAttribute("numberOfFields"), "2");
    std::vector<std::string> conditions;
    for (auto it = output.getElement("NonParametricTests").getElementsDirect("Algorithm"); it.hasMore();) {
        Element algorithm = it.next();
        Element condition = algorithm.getElementByAttribute("StructuredTable", "name", "Condition");
        conditions.push_back(algorithm.getAttribute("name") + " %0=" + Attribute(condition, "%0") +
                             " ordinal=" + Attribute(condition, "OrdinalTreatedAsCont"));
    }
    EXPECT_EQ(conditions, (std::vector<std::string>{"OWilcoxonSignedRanks %0=0 ordinal=",
                                                    "OWilcoxonSignedRanks %0=1 ordinal=1"}));
    for (auto it = output.getElement("FieldInfos").getElementsDirect("FieldInfo"); it.hasMore();) {
        EXPECT_NE(it.next().getAttribute("varIndex"), "2");
    }
}

// With an empty input, begin fails with 1 and status 240037, yet the plan can already be read, so
// translation comes before reading. After end, the same component runs twice more with rows and
// stores two identical documents.
TEST(EndToEnd, NoRecordsGive240037AndTheRunCanBeRepeated) {
    FakeHost host;
    FakeIterator input(kPreparedModel, {});
    host.inputModel = kInputModel;
    host.parameters = kWilcoxon;
    host.input = &input;
    ComponentDriver driver(host);
    ASSERT_EQ(driver.configure(), 0u);
    EXPECT_EQ(driver.begin(), 1u);
    EXPECT_EQ(driver.status, 240037);
    EXPECT_TRUE(host.entries.empty());
    uint32_t result = 1;
    EXPECT_NE(driver.plan(&result).find("OWilcoxonSignedRanks"), std::string::npos) << "translated before reading";
    EXPECT_EQ(result, 0u);

    EXPECT_EQ(driver.end(), 0u);
    input.rows = Rows();
    EXPECT_EQ(driver.begin(), 0u);
    EXPECT_EQ(driver.end(), 0u);
    EXPECT_EQ(driver.begin(), 0u);
    EXPECT_EQ(host.entries.size(), 2u);
    EXPECT_EQ(host.entries[0].data, host.entries[1].data);
}

}  // namespace

// Friedman's value tables hold a cell per distinct value, here long enough to be set aside while
// the document is assembled. A field named like the aside's mark must not receive a row: the
// document is then assembled from the whole text. Either way each field's rows are its values.
TEST(EndToEnd, LongValueRowsAreStoredWhateverTheFieldsAreCalled) {
    // All 13000 values of a are distinct, and so are the values of b apart from the repeated 7.5.
    // Each value row of Friedman's tables therefore has thousands of cells, and every count in a's
    // table is 1.
    constexpr int kCases = 13000;
    std::vector<std::vector<double>> rows;
    std::string counts;
    std::string firstValues;
    for (int i = 0; i < kCases; ++i) {
        // b is 7.5 for every third case and -i-0.5 otherwise. So the second table starts at
        // -12998.5 from i=12998, then -12997.5, and skips -12996.5 because 12996 is a multiple of
        // 3.
        rows.push_back({i + 0.25, i % 3 == 0 ? 7.5 : -i - 0.5});
        counts += (i > 0 ? ";" : "") + std::string("1");
        firstValues += (i > 0 ? ";" : "") + std::to_string(i) + ".25";
    }
    // The second field is tried under a plain name and under two names built from the aside mark.
    // Whichever way the document is assembled, its rows must come out the same.
    for (const std::string& name : {std::string("b"), AsideMark() + "0.", AsideMark() + "1."}) {
        SCOPED_TRACE(name);
        FakeHost host;
        const std::string model = DataModel({ContinuousField("a"), ContinuousField(name)});
        FakeIterator input(model, rows);
        host.inputModel = model;
        host.parameters = Parameters({StringList("relatedVariables", {"a", name}),
                                      "<bool name=\"isAutomaticallyRelated\">false</bool>",
                                      "<settings name=\"RFriedmansTwoWayByRanks\"><bool name=\"isSelected\">true</bool></settings>"});
        host.input = &input;
        ComponentDriver driver(host);
        ASSERT_EQ(driver.configure(), 0u);
        ASSERT_EQ(driver.begin(), 0u) << driver.status;
        ASSERT_EQ(host.entries.size(), 1u);
        // Marks 0. and 1. can appear as field names, so a mark numbered 2. in the stored text
        // would be one that no field name brought in.
        EXPECT_EQ(host.entries[0].data.find(AsideMark() + "2."), std::string::npos);
        auto doc = hostsvc::XMLDocument::parse(host.entries[0].data);
        ASSERT_TRUE(doc->isValid());
        Element output = doc->getRootElement().getElement("Extension").getElement("NPAROutput");
        EXPECT_EQ(output.getElement("DataDictionary").getElementByAttribute("DataField", "index", "1").getAttribute("name"), name);
        Element algorithm = output.getElement("NonParametricTests").getElement("Algorithm");
        std::vector<std::string> tables;
        for (auto it = algorithm.getElementsDirect("StructuredTable"); it.hasMore();) {
            Element table = it.next();
            if (table.getAttribute("name") != "VariableInformation") continue;
            auto row = table.getElement("SimpleTable").getElementsDirect("Row");
            const std::string countRow = row.next().getText();
            // Each table is summarised by the first 20 characters of its count row and the first
            // 30 of its value row. Only the first table's count row is compared whole, and reading
            // that row again must give the same length.
            tables.push_back(countRow.substr(0, 20) + "|" + row.next().getText().substr(0, 30));
            if (tables.size() == 1) {
                EXPECT_EQ(countRow, counts);
                EXPECT_EQ(table.getElement("SimpleTable").getElementsDirect("Row").next().getText().size(), counts.size());
            }
        }
        EXPECT_EQ(tables, (std::vector<std::string>{"1;1;1;1;1;1;1;1;1;1;|0.25;1.25;2.25;3.25;4.25;5.25;",
                                                    "1;1;1;1;1;1;1;1;1;1;|-12998.5;-12997.5;-12995.5;-12"}));
        // The first field's whole value row must appear in the stored text as a single Row
        // element.
        EXPECT_NE(host.entries[0].data.find("<Row>" + firstValues + "</Row>"), std::string::npos);
    }
}
