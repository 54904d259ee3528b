// The stored document: the host's own fields only, renumbered indices, and the marks of
// ordinal fields analysed through their unencoded copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ScriptedPlanner.h"
#include "component/ResultAssembly.h"
#include "hostsvc/XMLDocument.h"

namespace {

using Element = hostsvc::XMLElement;
using Copies = std::map<std::string, std::string>;

// An ordinal entry becomes an MCCatVar with categories 1 (labelled "low") and 2; any other entry
// becomes a real MCContVar.
MCVarList Vars(const std::vector<std::pair<std::string, bool>>& fields) {
    MCVarList vars;
    for (const auto& [name, ordinal] : fields) {
        if (ordinal) {
            vars.AddNewVar(std::make_unique<MCCatVar>(name, "", kStorageInteger, false, true,
                                                      std::vector<MCCategory>{{1.0, "1", "low"}, {2.0, "2", ""}}));
        } else {
            vars.AddNewVar(std::make_unique<MCContVar>(name, "", kStorageReal));
        }
    }
    return vars;
}

// Condition("OBinomial", {"1"}) gives an Algorithm holding a Condition table with ConditionKey "k"
// and "%0" = "1"; any extra tables follow the Condition table inside the Algorithm.
std::string Condition(const std::string& algorithm, const std::vector<std::string>& placeholders,
                      const std::string& tables = "") {
    std::string text = "<Algorithm name=\"" + algorithm + "\"><StructuredTable name=\"Condition\">"
                       "<Attribute name=\"ConditionKey\" value=\"k\"/>";
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        text += "<Attribute name=\"%" + std::to_string(i) + "\" value=\"" + placeholders[i] + "\"/>";
    }
    return text + "</StructuredTable>" + tables + "</Algorithm>";
}

class Assembled {
public:
    // Runs the planner's text through AssembleResult. On refusal a new empty StatXML document is
    // made so the accessors still have a root to walk, and ok records which happened.
    Assembled(const MCVarList& vars, const Copies& copies, const std::string& algorithms) {
        std::string text = PlannerDocument(vars, algorithms);
        doc_ = AssembleResult(text, vars, copies);
        ok = doc_ != nullptr;
        if (!ok) doc_ = hostsvc::XMLDocument::createNew("StatXML");
        // The text must be emptied exactly when assembly succeeds and kept whole when it is
        // refused.
        EXPECT_EQ(text.empty(), ok) << "the planner's text is released once the document is made";
        output = doc_->getRootElement().getElement("Extension").getElement("NPAROutput");
    }
    Element Root() const { return doc_->getRootElement(); }
    // Zero-based: skips `index` direct Algorithm children of NonParametricTests and returns the
    // next.
    Element Test(int index) const {
        auto it = output.getElement("NonParametricTests").getElementsDirect("Algorithm");
        for (int i = 0; i < index; ++i) it.next();
        return it.next();
    }
    static std::string Value(Element table, const char* name) {
        return table.getElementByAttribute("Attribute", "name", name).getAttribute("value");
    }
    static Element Table(Element parent, const char* name) {
        return parent.getElementByAttribute("StructuredTable", "name", name);
    }
    // An empty element name takes every direct child, which the root-count check relies on.
    std::vector<std::string> Names(Element parent, const char* element, const char* attribute) const {
        std::vector<std::string> names;
        for (auto it = parent.getElementsDirect(element); it.hasMore();) names.push_back(it.next().getAttribute(attribute));
        return names;
    }

    bool ok = false;
    Element output;

private:
    std::unique_ptr<hostsvc::XMLDocument> doc_;
};

// A, B (ordinal) and B's copy $_B at index 2: the test names $_B, and the result must name B at
// index 1 and drop $_B everywhere.
TEST(ResultAssembly, AnOrdinalFieldTestedThroughItsCopyIsMarkedAndRenumbered) {
    MCVarList vars = Vars({{"A", false}, {"B", true}, {"$_B", false}});
    Assembled result(vars, {{"B", "$_B"}}, Condition("OWilcoxonSignedRanks", {"2"}));
    ASSERT_TRUE(result.ok);
    Element condition = Assembled::Table(result.Test(0), "Condition");
    EXPECT_EQ(Assembled::Value(condition, "%0"), "1");
    // The mark holds the host field's new index: B is field 1 once $_B is gone.
    EXPECT_EQ(Assembled::Value(condition, "OrdinalTreatedAsCont"), "1");

    Element dictionary = result.output.getElement("DataDictionary");
    // Three fields in, two out: the copy leaves the data dictionary and field infos, and the
    // indexes close up.
    EXPECT_EQ(dictionary.getAttribute("numberOfFields"), "2");
    EXPECT_EQ(result.Names(dictionary, "DataField", "name"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(result.Names(dictionary, "DataField", "index"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(result.Names(result.output.getElement("FieldInfos"), "FieldInfo", "varIndex"),
              (std::vector<std::string>{"0", "1"}));

    Element exported = result.Root().getElement("DataDictionary");
    EXPECT_EQ(exported.getAttribute("numberOfFields"), "2");
    // The exported dictionary keeps B as ordinal with both category values.
    EXPECT_EQ(result.Names(exported, "DataField", "optype"), (std::vector<std::string>{"continuous", "ordinal"}));
    EXPECT_EQ(result.Names(exported.getElementByAttribute("DataField", "name", "B"), "Value", "value"),
              (std::vector<std::string>{"1", "2"}));
}

// Every placeholder and index-bearing table must be renumbered: $_X folds onto X at 0, Y moves
// from 2 to 1 and G from 3 to 2.
TEST(ResultAssembly, FieldsAfterACopyMoveDownInEveryTableThatNamesThem) {
    // X is ordinal with its copy right after it; Y and G follow and shift by one.
    MCVarList vars = Vars({{"X", true}, {"$_X", false}, {"Y", false}, {"G", false}});
    const std::string kruskalTables =
        "<StructuredTable name=\"BoxPlotInfo\"><Attribute name=\"GroupFieldIndex\" value=\"3\"/></StructuredTable>"
        "<StructuredTable name=\"PairwiseResult\"><Attribute name=\"fieldIndex\" value=\"3\"/></StructuredTable>"
        "<StructuredTable name=\"StepwiseResult\"><Attribute name=\"fieldIndex\" value=\"3\"/></StructuredTable>";
    const std::string friedmanTables =
        "<StructuredTable name=\"VariableInformation\"><Attribute name=\"GroupIndex\" value=\"2\"/></StructuredTable>"
        "<StructuredTable name=\"PairwiseResult\"><SimpleTable name=\"PairwiseInfo\"><RowNames/>"
        "<ColumnNames>IndexOrder;Value</ColumnNames><Row>1;2</Row><Row>1.5;1.5</Row></SimpleTable></StructuredTable>";
    Assembled result(vars, {{"X", "$_X"}},
                     Condition("IMannWhitneyU", {"2", "3"}) + Condition("IMannWhitneyU", {"1", "3"}) +
                         Condition("IKruskalWallis", {"2", "3"}, kruskalTables) +
                         Condition("RSign", {"1", "2"},
                                   "<StructuredTable name=\"CategoryFieldsComparison\">"
                                   "<Attribute name=\"RowNames\" value=\"1\"/><Attribute name=\"ColumnNames\" "
                                   "value=\"2\"/></StructuredTable>") +
                         Condition("RFriedmansTwoWayByRanks", {"1;2"}, friedmanTables) +
                         Condition("OChiSquare", {"__MISSING__"}));
    ASSERT_TRUE(result.ok);

    Element plain = Assembled::Table(result.Test(0), "Condition");
    // No field here is the copy, so both indexes only shift and no ordinal mark is added.
    EXPECT_EQ(Assembled::Value(plain, "%0") + "," + Assembled::Value(plain, "%1"), "1,2");
    EXPECT_FALSE(plain.getElementByAttribute("Attribute", "name", "OrdinalTreatedAsCont").isValid());

    Element copied = Assembled::Table(result.Test(1), "Condition");
    // Field 1 is $_X, so it becomes X's index 0 and the mark names 0.
    EXPECT_EQ(Assembled::Value(copied, "%0") + "," + Assembled::Value(copied, "%1"), "0,2");
    EXPECT_EQ(Assembled::Value(copied, "OrdinalTreatedAsCont"), "0");

    Element kruskal = result.Test(2);
    EXPECT_EQ(Assembled::Value(Assembled::Table(kruskal, "BoxPlotInfo"), "GroupFieldIndex"), "2");
    EXPECT_EQ(Assembled::Value(Assembled::Table(kruskal, "PairwiseResult"), "fieldIndex"), "2");
    EXPECT_EQ(Assembled::Value(Assembled::Table(kruskal, "StepwiseResult"), "fieldIndex"), "2");

    Element sign = result.Test(3);
    Element comparison = Assembled::Table(sign, "CategoryFieldsComparison");
    // Row and column names of the sign test are indexes too: 1 ($_X) becomes 0, 2 becomes 1.
    EXPECT_EQ(Assembled::Value(comparison, "RowNames") + "," + Assembled::Value(comparison, "ColumnNames"), "0,1");
    EXPECT_EQ(Assembled::Value(Assembled::Table(sign, "Condition"), "OrdinalTreatedAsCont"), "0");

    Element friedman = result.Test(4);
    Element list = Assembled::Table(friedman, "Condition");
    // A ";"-list is renumbered piece by piece: "1;2" becomes "0;1".
    EXPECT_EQ(Assembled::Value(list, "%0"), "0;1");
    EXPECT_EQ(Assembled::Value(list, "OrdinalTreatedAsCont"), "0");
    EXPECT_EQ(Assembled::Value(Assembled::Table(friedman, "VariableInformation"), "GroupIndex"), "1");
    Element info = Assembled::Table(friedman, "PairwiseResult").getElementByAttribute("SimpleTable", "name", "PairwiseInfo");
    auto rows = info.getElementsDirect("Row");
    EXPECT_EQ(rows.next().getText(), "0;1");
    EXPECT_EQ(rows.next().getText(), "1.5;1.5") << "only the index row names fields";

    // A missing placeholder is left as it stands.
    EXPECT_EQ(Assembled::Value(Assembled::Table(result.Test(5), "Condition"), "%0"), "__MISSING__");
}

// With no copies nothing is renumbered: the root gets its namespace and version attributes, and
// PMMLModel, DescriptiveModel and NPAROutput match the planner's text.
TEST(ResultAssembly, WithoutCopiesOnlyTheRootAttributesAndTheExportedModelAreNew) {
    MCVarList vars = Vars({{"A", false}, {"B", true}});
    const std::string algorithms = Condition("OBinomial", {"1"});
    Assembled result(vars, {}, algorithms);
    ASSERT_TRUE(result.ok);
    auto planner = hostsvc::XMLDocument::parse(PlannerDocument(vars, algorithms));
    auto source = planner->getRootElement();

    std::vector<std::string> rootAttributes;
    for (auto attribute : result.Root().node().attributes()) rootAttributes.emplace_back(attribute.name());
    EXPECT_EQ(rootAttributes, (std::vector<std::string>{"xmlns", "xmlns:xsi", "version", "xsi:schemaLocation"}));
    // Counts every direct child of the root.
    EXPECT_EQ(result.Names(result.Root(), "", "name").size(), 4u);  // DataDictionary, PMMLModel, DescriptiveModel, Extension

    // Renumbering rewrites an index attribute at the end of its element: compare attributes as sets.
    std::function<std::string(Element)> text = [&](Element element) {
        std::vector<std::string> attributes;
        for (auto attribute : element.node().attributes()) {
            attributes.push_back(std::string(attribute.name()) + "=" + attribute.value());
        }
        std::sort(attributes.begin(), attributes.end());
        std::string out = "<" + element.getName();
        for (const auto& attribute : attributes) out += " " + attribute;
        out += ">" + element.getText();
        for (auto children = element.getElementsDirect(""); children.hasMore();) out += text(children.next());
        return out + "</>";
    };
    for (const char* part : {"PMMLModel", "DescriptiveModel"}) {
        EXPECT_EQ(text(result.Root().getElement(part)), text(source.getElement(part))) << part;
    }
    // The NPAROutput must match the planner's output attribute for attribute.
    EXPECT_EQ(text(result.output), text(source.getElement("Extension").getElement("NPAROutput")));
    EXPECT_EQ(result.Root().getElement("Extension").getAttribute("extender"), "npar-test");
}

TEST(ResultAssembly, RefusesATextThatIsNotAResultDocument) {
    MCVarList vars = Vars({{"A", false}});
    // Empty text, text that is not XML, and a StatXML without the expected content are all
    // refused.
    for (const char* refused : {"", "not xml", "<StatXML><Extension/></StatXML>"}) {
        std::string text = refused;
        EXPECT_EQ(AssembleResult(text, vars, {}), nullptr) << refused;
        // Unlike a success, a refusal leaves the caller's text untouched.
        EXPECT_EQ(text, refused) << "the text is stored as it is when refused";
    }
}

}  // namespace
