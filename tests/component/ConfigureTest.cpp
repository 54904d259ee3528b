// Configuration: the checks of the analysis fields and the execution requirements the host
// reads to prepare the records.
#include <gtest/gtest.h>

#include <map>

#include "ComponentDriver.h"
#include "FakeHost.h"
#include "hostsvc/XMLDocument.h"

namespace {

// One entry of a parameter: "v" for a Value, "k=v;k=v" for a StructuredValue.
std::string Entry(const hostsvc::XMLElement& element) {
    // A Value element gives its value attribute alone. Any other element is read as a
    // StructuredValue: its Attribute children are joined in order as name=value pairs separated by
    // ';', for example field=a;categoryEncoding=none.
    if (element.getName() == "Value") return element.getAttribute("value");
    std::string text;
    for (auto pairs = element.getElementsDirect("Attribute"); pairs.hasMore();) {
        auto pair = pairs.next();
        text += (text.empty() ? "" : ";") + pair.getAttribute("name") + "=" + pair.getAttribute("value");
    }
    return text;
}

// The requirements in short: parameter name -> its entries, over both operations.
std::map<std::string, std::vector<std::string>> Summarise(const std::string& requirements) {
    // Parameters of the same name in both operations add to one entry list, in operation order, so
    // a name found in two operations lists all its entries together.
    std::map<std::string, std::vector<std::string>> summary;
    auto doc = hostsvc::XMLDocument::parse(requirements);
    for (auto ops = doc->getRootElement().getElementsDirect("Operation"); ops.hasMore();) {
        for (auto params = ops.next().getElement("Parameters").getElementsDirect("Parameter"); params.hasMore();) {
            auto parameter = params.next();
            auto& entries = summary[parameter.getAttribute("name")];
            // The parameter's first direct child is its value. A ListValue is expanded into one
            // entry per child; any other kind gives a single entry.
            auto value = parameter.getElementsDirect("").next();
            if (value.getName() != "ListValue") {
                entries.push_back(Entry(value));
                continue;
            }
            for (auto items = value.getElementsDirect(""); items.hasMore();) entries.push_back(Entry(items.next()));
        }
    }
    return summary;
}

using Summary = std::map<std::string, std::vector<std::string>>;

// Holds what one configuration leaves behind: the configure result, the requirements text and the
// result of reading it, the published messages, and the count of host notifications.
struct Configured {
    uint32_t result;
    std::string requirements;
    uint32_t requirementsResult;
    std::vector<HostMessage> messages;
    std::size_t notifications;
};

// Uses a fresh host and component for each call, so cases never see each other's configuration.
// The requirements are read after configure, then the messages.
Configured Configure(const std::string& model, const std::vector<std::string>& parameters) {
    FakeHost host;
    host.inputModel = model;
    host.parameters = Parameters(parameters);
    ComponentDriver driver(host);
    Configured out;
    out.result = driver.configure();
    out.requirements = driver.requirements(&out.requirementsResult);
    out.messages = driver.messages();
    out.notifications = host.notifications.size();
    return out;
}

// Five fields, with w named as the frequency weight through the second DataModel argument; id
// serves as the case id in the listwise test.
const std::string kFields = DataModel({ContinuousField("a"), ContinuousField("b"),
                                       CategoricalField("g", "nominal", {"1", "2"}), ContinuousField("w"),
                                       ContinuousField("id")},
                                      "w");

struct FailureCase {
    const char* name;
    std::string model;
    std::vector<std::string> parameters;
    uint32_t result;
    HostMessage message;
};

// Checks of fields and parameters fail with 6, and checks of the data model fail with 1. Each
// failure publishes a single type-3 message, with the offending name as its only argument where
// there is one. Only the first unknown name, nope, is reported, not zz. The requirements stay
// empty, reading them gives 6, and the host gets no notification.
TEST(Configure, RefusesBadFieldsParametersAndDataModelsWithoutPublishingRequirements) {
    const std::vector<FailureCase> cases = {
        {"weight is an analysis field", kFields, {StringList("oneSampleVariables", {"a", "w"})}, 6, {3, 220008, {}}},
        {"independent fields without group", kFields, {StringList("independentVariables", {"a"})}, 6,
         {3, 220009, {}}},
        {"empty group list", kFields,
         {StringList("independentVariables", {"a"}), StringList("groupVariable", {})}, 6, {3, 220009, {}}},
        {"no field at all", kFields, {"<double name=\"sigLevel\">0.05</double>"}, 6, {3, 220010, {}}},
        {"unknown field", kFields, {StringList("relatedVariables", {"a", "nope", "zz"})}, 6,
         {3, 220011, {"nope"}}},
        {"unknown group field", kFields,
         {StringList("independentVariables", {"a"}), StringList("groupVariable", {"grp"})}, 6,
         {3, 220011, {"grp"}}},
        {"parameters not XML", kFields, {"<oops"}, 6, {3, 240050, {}}},
        {"unknown parameter element", kFields, {"<float name=\"x\">1</float>"}, 6, {3, 240050, {}}},
        {"data model not readable", DataModel({"<Field name=\"a\" level=\"interval\"/>"}),
         {StringList("oneSampleVariables", {"a"})}, 6, {3, 240051, {}}},
        {"continuous text field", DataModel({ContinuousField("a", "string")}),
         {StringList("oneSampleVariables", {"a"})}, 1, {3, 240004, {}}},
        {"field named twice", DataModel({ContinuousField("a"), ContinuousField("a")}),
         {StringList("oneSampleVariables", {"a"})}, 1, {3, 240004, {}}},
        {"weight names no field", DataModel({ContinuousField("a")}, "w"),
         {StringList("oneSampleVariables", {"a"})}, 1, {3, 240004, {}}},
    };
    // Each case reports its name on failure, so one failing case does not hide which other cases
    // pass.
    for (const auto& c : cases) {
        Configured got = Configure(c.model, c.parameters);
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.messages, std::vector<HostMessage>{c.message}) << c.name;
        EXPECT_EQ(got.requirementsResult, 6u) << c.name;
        EXPECT_TRUE(got.requirements.empty()) << c.name;
        EXPECT_EQ(got.notifications, 0u) << c.name;
    }
}

// The first configuration succeeds and publishes requirements. Reconfiguring with the weight w as
// an analysis field then fails with 6, and the earlier requirements can no longer be read: the
// read gives 6 and an empty text.
TEST(Configure, AFailedReconfigurationWithdrawsTheEarlierRequirements) {
    FakeHost host;
    host.inputModel = kFields;
    host.parameters = Parameters({StringList("oneSampleVariables", {"a"})});
    ComponentDriver driver(host);
    ASSERT_EQ(driver.configure(), 0u);
    ASSERT_FALSE(driver.requirements().empty());
    host.parameters = Parameters({StringList("oneSampleVariables", {"a", "w"})});
    EXPECT_EQ(driver.configure(), 6u);
    uint32_t result = 0;
    EXPECT_TRUE(driver.requirements(&result).empty());
    EXPECT_EQ(result, 6u);
}

// Fields a and b appear in two lists but are listed once each, followed by the weight w and the
// case id id. excludeUserMissing lists a, b and id but not the weight. The weight is adjusted by
// rounding.
TEST(Configure, ListwiseTreatmentDropsRecordsOnEveryFieldTheWeightAndTheCaseId) {
    Configured got = Configure(kFields, {StringList("oneSampleVariables", {"a", "b"}),
                                         StringList("relatedVariables", {"b", "a"}),
                                         "<string name=\"missingTreatment\">listwise</string>",
                                         "<string name=\"userMissing\">exclude</string>",
                                         "<string name=\"caseIDField\">id</string>"});
    ASSERT_EQ(got.result, 0u);
    EXPECT_EQ(Summarise(got.requirements),
              (Summary{{"excludeUserMissing", {"a", "b", "id"}},
                       {"frequencyWeight", {"field=w;weightAdjustment=round"}},
                       {"listwiseDelete", {"a", "b", "w", "id"}},
                       {"requiredFields",
                        {"field=a;categoryEncoding=none", "field=b;categoryEncoding=none",
                         "field=w;categoryEncoding=none", "field=id;categoryEncoding=none"}}}));
}

// With analysis-by-analysis treatment and no weight or case id, only requiredFields is published.
// Adding the weight w from kFields makes w the sole listwise field.
TEST(Configure, AnalysisByAnalysisDeletesListwiseOnlyForWeightAndCaseId) {
    auto plain = Configure(DataModel({ContinuousField("a")}),
                           {StringList("oneSampleVariables", {"a"}), "<string name=\"missingTreatment\">analysis</string>"});
    ASSERT_EQ(plain.result, 0u);
    EXPECT_EQ(Summarise(plain.requirements), (Summary{{"requiredFields", {"field=a;categoryEncoding=none"}}}));

    auto weighted = Configure(kFields, {StringList("oneSampleVariables", {"a"}),
                                        "<string name=\"missingTreatment\">analysis</string>"});
    ASSERT_EQ(weighted.result, 0u);
    EXPECT_EQ(Summarise(weighted.requirements)["listwiseDelete"], (std::vector<std::string>{"w"}));
}

// score is ordinal with numeric storage, and the model already holds a field $_score; its extra
// unencoded copy is named $$_score. grade, which has string storage, gets no copy. g is listed
// both as an independent field and as the group field, so it is required twice with ordinal
// encoding.
TEST(Configure, OrdinalNumericFieldsGetARenamedUnencodedCopy) {
    std::string model = DataModel({CategoricalField("score", "ordinal", {"1", "2", "3"}), ContinuousField("$_score"),
                                   CategoricalField("grade", "ordinal", {"A", "B"}, "string"),
                                   CategoricalField("g", "ordinal", {"1", "2"}), ContinuousField("x")});
    Configured got = Configure(model, {StringList("oneSampleVariables", {"score", "grade"}),
                                       StringList("independentVariables", {"x", "g"}),
                                       StringList("groupVariable", {"g"})});
    ASSERT_EQ(got.result, 0u);
    EXPECT_EQ(Summarise(got.requirements)["requiredFields"],
              (std::vector<std::string>{"field=score;categoryEncoding=ordinal",
                                        "field=score;categoryEncoding=none;rename=$$_score",
                                        "field=grade;categoryEncoding=ordinal", "field=x;categoryEncoding=none",
                                        "field=g;categoryEncoding=ordinal", "field=g;categoryEncoding=ordinal"}));
}

// Each operation is summarised as id:componentId:moduleId:inputIds:dependencyIds. Both operations
// have empty input and dependency ids. A nominal string field is required with nominal encoding.
TEST(Configure, OperationsCarryTheirIdentifiersInOrder) {
    Configured got = Configure(DataModel({CategoricalField("c", "nominal", {"x", "y"}, "string")}),
                               {StringList("oneSampleVariables", {"c"})});
    ASSERT_EQ(got.result, 0u);
    auto doc = hostsvc::XMLDocument::parse(got.requirements);
    ASSERT_EQ(doc->getRootElement().getName(), "ExecutionRequirements");
    std::vector<std::string> operations;
    for (auto it = doc->getRootElement().getElementsDirect("Operation"); it.hasMore();) {
        auto op = it.next();
        operations.push_back(op.getAttribute("id") + ":" + op.getAttribute("componentId") + ":" +
                             op.getAttribute("moduleId") + ":" + op.getAttribute("inputIds") + ":" +
                             op.getAttribute("dependencyIds"));
    }
    EXPECT_EQ(operations, (std::vector<std::string>{"1:missingValues:npar.missingValues::",
                                                    "2:encoding:npar.encoding::"}));
    EXPECT_EQ(Summarise(got.requirements)["requiredFields"],
              (std::vector<std::string>{"field=c;categoryEncoding=nominal"}));
}

}  // namespace
