/*
 * Renumbers the field indices inside one test-result element by matching the element's "name"
 * attribute against a fixed rule table. Each rule gives a shape, which says whether the
 * condition's "%0" alone or also "%1" holds indices, and a bitmask of further tables to rewrite.
 * The condition is mapped first. Indices whose mapping reports a copy are collected and recorded
 * in an added "OrdinalTreatedAsCont" attribute. The extras then rewrite attribute values and row
 * texts in named child tables, with every value passing through MapList or MapItem.
 */
#include "AlgorithmIndexRewrite.h"

#include <string_view>

namespace {

// OneField and FieldList both map only "%0" (for FieldList it holds a whole list); TwoFields also
// maps "%1".
enum class Shape { OneField, TwoFields, FieldList };

// Further tables that carry field indices, beyond the condition.
enum Extra : unsigned {
    // The bits are ORed into Rule::extras and each is tested on its own in RewriteExtras and
    // RewriteComparisons, so a rule can combine any of them.
    kNone = 0,
    kCategoryComparison = 1u << 0,  // "CategoryFieldsComparison": RowNames, ColumnNames
    kBoxPlot = 1u << 1,             // first "BoxPlotInfo": GroupFieldIndex
    kComparisons = 1u << 2,         // "PairwiseResult"/"StepwiseResult": fieldIndex
    kVariableInfo = 1u << 3,        // "VariableInformation": GroupIndex
    kIndexOrderRows = 1u << 4,      // first row of "PairwiseInfo"/"StepwiseInfo": index list
    kTwoClassRows = 1u << 5,        // "TwoClassComparison"/"Content" RowNames: index list
    kPairSamples = 1u << 6,         // pairwise "Content" rows: first two cells are indices
};

// `name` is compared exactly with the algorithm's "name" attribute; a name with no rule leaves the
// element unchanged.
struct Rule {
    std::string_view name;
    Shape shape;
    unsigned extras;
};

// The k-sample tests rewrite both the first BoxPlotInfo group index and the fieldIndex of every
// pairwise or stepwise result table.
constexpr unsigned kKSample = kBoxPlot | kComparisons;
constexpr unsigned kRankedList = kVariableInfo | kIndexOrderRows;

// The search is linear and the first exact match wins. For example, "RCochransQ" maps "%0" as a
// list, the first PairwiseInfo or StepwiseInfo row, the TwoClassComparison RowNames, and the first
// two cells of each pairwise Content row.
constexpr Rule kRules[] = {
    {"OKolmogorovSmirnov", Shape::OneField, kNone},
    {"OLilliefors", Shape::OneField, kNone},
    {"OWilcoxonSignedRanks", Shape::OneField, kNone},
    {"OBinomial", Shape::OneField, kNone},
    {"OChiSquare", Shape::OneField, kNone},
    {"ORuns", Shape::OneField, kNone},
    {"IMannWhitneyU", Shape::TwoFields, kNone},
    {"IKolmogorovSmirnov", Shape::TwoFields, kNone},
    {"IWaldWolfowitzRuns", Shape::TwoFields, kNone},
    {"IMoses", Shape::TwoFields, kBoxPlot},
    {"IHodgesLehmannEstimateGroups", Shape::TwoFields, kNone},
    {"IKruskalWallis", Shape::TwoFields, kKSample},
    {"IJonckheereTerpstra", Shape::TwoFields, kKSample},
    {"IMedian", Shape::TwoFields, kKSample},
    {"RSign", Shape::TwoFields, kCategoryComparison},
    {"RWilcoxonSignedRanks", Shape::TwoFields, kCategoryComparison},
    {"RHodgesLehmannEstimatePairs", Shape::TwoFields, kCategoryComparison},
    {"RMcNemar", Shape::TwoFields, kCategoryComparison},
    {"RMarginalHomogeneity", Shape::TwoFields, kCategoryComparison},
    {"RFriedmansTwoWayByRanks", Shape::FieldList, kRankedList},
    {"RKendallsCoefficient", Shape::FieldList, kRankedList},
    {"RCochransQ", Shape::FieldList, kIndexOrderRows | kTwoClassRows | kPairSamples},
};

using Element = hostsvc::XMLElement;

// Returns the first child of element type `kind` whose "name" attribute equals `name`; the result
// can be invalid, which MapAttributeValue and the direct callers test with isValid.
Element Table(Element parent, const char* kind, const char* name) {
    return parent.getElementByAttribute(kind, "name", name);
}

// Maps one index; unknown texts (such as "__MISSING__") stay as they are.
std::string MapItem(const std::string& item, const FieldIndexMap& map, std::vector<std::string>* copied) {
    int32_t mapped = 0;
    bool copy = false;
    // When MapText does not know the text, the item comes back unchanged. Otherwise the new index
    // is returned; for example, "3" mapped to 5 gives "5".
    if (!map.MapText(item, mapped, copy)) return item;
    std::string text = std::to_string(mapped);
    // `copied` receives the new index text, not the old one, so the mark lists indices as they
    // read after the rewrite.
    if (copy && copied != nullptr) copied->push_back(text);
    return text;
}

// Splits the text into items, maps each one, and rejoins them; the separator format belongs to
// SplitList and JoinList.
std::string MapList(const std::string& text, const FieldIndexMap& map, std::vector<std::string>* copied) {
    auto items = SplitList(text);
    for (auto& item : items) item = MapItem(item, map, copied);
    return JoinList(items);
}

void MapAttributeValue(Element table, const char* attribute, const FieldIndexMap& map,
                       std::vector<std::string>* copied = nullptr) {
    Element element = Table(table, "Attribute", attribute);
    if (!element.isValid()) return;
    std::string mapped = MapList(element.getAttribute("value"), map, copied);
    // The value is replaced by removing it and adding it again with the mapped list.
    element.removeAttribute("value");
    element.addAttribute("value", mapped);
}

void RewriteCondition(Element algorithm, Shape shape, const FieldIndexMap& map) {
    Element condition = Table(algorithm, "StructuredTable", "Condition");
    if (!condition.isValid()) return;
    std::vector<std::string> copied;
    MapAttributeValue(condition, "%0", map, &copied);
    if (shape == Shape::TwoFields) MapAttributeValue(condition, "%1", map, &copied);
    // When no mapped index asked for a copy, no mark attribute is added.
    if (copied.empty()) return;
    Element mark = condition.addElement("Attribute");
    mark.addAttribute("name", "OrdinalTreatedAsCont");
    mark.addAttribute("value", JoinList(copied));
}

void MapFirstRow(Element simpleTable, const FieldIndexMap& map) {
    Element row = simpleTable.getElement("Row");
    // Only the first Row element is rewritten; later rows keep their text.
    if (row.isValid()) row.setText(MapList(row.getText(), map, nullptr));
}

void MapPairRows(Element content, const FieldIndexMap& map) {
    for (auto rows = content.getElementsDirect("Row"); rows.hasMore();) {
        Element row = rows.next();
        auto cells = SplitList(row.getText());
        // Only the first two cells are mapped, and a row with fewer cells maps what it has; later
        // cells are left untouched.
        for (std::size_t i = 0; i < cells.size() && i < 2; ++i) cells[i] = MapItem(cells[i], map, nullptr);
        row.setText(JoinList(cells));
    }
}

void RewriteComparisons(Element algorithm, unsigned extras, const FieldIndexMap& map) {
    // Every direct child table with either name is rewritten, not just the first. name[0] tells
    // PairwiseResult from StepwiseResult.
    for (const char* name : {"PairwiseResult", "StepwiseResult"}) {
        for (auto tables = algorithm.getElementsDirect("StructuredTable"); tables.hasMore();) {
            Element table = tables.next();
            if (table.getAttribute("name") != name) continue;
            if (extras & kComparisons) MapAttributeValue(table, "fieldIndex", map);
            if (extras & kIndexOrderRows) {
                MapFirstRow(Table(table, "SimpleTable", name[0] == 'P' ? "PairwiseInfo" : "StepwiseInfo"), map);
            }
            // Pair-sample rows are rewritten only inside PairwiseResult tables.
            if ((extras & kPairSamples) && name[0] == 'P') MapPairRows(Table(table, "SimpleTable", "Content"), map);
        }
    }
}

void RewriteExtras(Element algorithm, unsigned extras, const FieldIndexMap& map) {
    if (extras & kCategoryComparison) {
        Element table = Table(algorithm, "StructuredTable", "CategoryFieldsComparison");
        MapAttributeValue(table, "RowNames", map);
        MapAttributeValue(table, "ColumnNames", map);
    }
    // Only the first BoxPlotInfo table is rewritten.
    if (extras & kBoxPlot) MapAttributeValue(Table(algorithm, "StructuredTable", "BoxPlotInfo"), "GroupFieldIndex", map);
    if (extras & kVariableInfo) {
        for (auto tables = algorithm.getElementsDirect("StructuredTable"); tables.hasMore();) {
            Element table = tables.next();
            // Every VariableInformation table among the direct children is rewritten.
            if (table.getAttribute("name") == "VariableInformation") MapAttributeValue(table, "GroupIndex", map);
        }
    }
    if (extras & kTwoClassRows) {
        Element content = Table(Table(algorithm, "StructuredTable", "TwoClassComparison"), "SimpleTable", "Content");
        Element rowNames = content.getElement("RowNames");
        if (rowNames.isValid()) rowNames.setText(MapList(rowNames.getText(), map, nullptr));
    }
    // Called for every rule; it tests its own bits, so it changes nothing unless kComparisons,
    // kIndexOrderRows or kPairSamples is set.
    RewriteComparisons(algorithm, extras, map);
}

}  // namespace

void RewriteAlgorithmIndices(hostsvc::XMLElement algorithm, const FieldIndexMap& map) {
    std::string name = algorithm.getAttribute("name");
    for (const Rule& rule : kRules) {
        if (rule.name != name) continue;
        // The condition is rewritten before the extras, and the loop stops after the first
        // matching rule.
        RewriteCondition(algorithm, rule.shape, map);
        RewriteExtras(algorithm, rule.extras, map);
        return;
    }
}
