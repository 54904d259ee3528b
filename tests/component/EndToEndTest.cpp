// The component with the real planner, from parameters to the stored document.
#include <gtest/gtest.h>

#include "ComponentDriver.h"
#include "FakeHost.h"
#include "hostsvc/XMLDocument.h"

namespace {

using Element = hostsvc::XMLElement;

const std::string kInputModel =
    DataModel({ContinuousField("A"), CategoricalField("B", "ordinal", {"1", "2", "3", "4"})});
// What the host delivers after applying the requirements: B encoded, and raw again as $_B.
const std::string kPreparedModel =
    DataModel({ContinuousField("A"), CategoricalField("B", "ordinal", {"1", "2", "3", "4"}),
               "<Field name=\"$_B\" level=\"continuous\" storage=\"integer\" copyOf=\"B\"/>"});
const std::string kWilcoxon = Parameters(
    {StringList("oneSampleVariables", {"A", "B"}), "<bool name=\"isAutomaticallyOneSample\">false</bool>",
     "<settings name=\"OWilcoxonSignedRanks\"><bool name=\"isSelected\">true</bool>"
     "<bool name=\"userSpecifyTestValue\">true</bool><double name=\"testValue\">2</double></settings>"});

std::vector<std::vector<double>> Rows() {
    return {{1.5, 0, 1}, {2.5, 1, 2}, {3.5, 2, 3}, {4.5, 3, 4}, {0.5, 3, 4}, {6.5, 2, 3}};
}

std::string Attribute(Element table, const char* name) {
    return table.getElementByAttribute("Attribute", "name", name).getAttribute("value");
}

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
