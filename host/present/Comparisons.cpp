/*
 * Reads the multiple-comparison tables of a k-sample test result into ComparisonRow records whose
 * samples carry display names. ReadComparisons runs ReadPairs over the PairwiseResult table and
 * then ReadSubsets over the StepwiseResult table, so pairwise rows come before stepwise rows. Both
 * walk the Content rows and take the statistics from cells 2 to 6 through ReadNumbers. They name
 * samples with SampleName, which needs the grouping field that GroupField finds.
 * StepwiseSampleName gives a name to one position, or a first;last range, of the stepwise
 * ordering.
 */
#include "host/present/Comparisons.h"

#include "algcore/NumberText.h"

namespace {

pugi::xml_node Named(pugi::xml_node parent, const char* element, const char* name) {
    // The first child element of that type whose name attribute equals `name`; a null node when
    // there is none.
    return parent.find_child_by_attribute(element, "name", name);
}

// A sample identifier in words: a field index for related samples, a category code otherwise.
std::string SampleName(const std::string& id, const AlgorithmResult& result, long groupField, const FieldDictionary& fields) {
    double value = 0;
    // A non-numeric identifier is already a name and is returned as it is.
    if (!ParseNumber(id, value)) return id;
    // The number is truncated, so "2" and "2.0" both look up index 2.
    const long index = static_cast<long>(value);
    // Related samples are fields, so the identifier is a field index; a missing index keeps the
    // raw identifier.
    if (result.classification == "Related_Samples") {
        const auto found = fields.names.find(index);
        return found == fields.names.end() ? id : found->second;
    }
    // Independent samples are categories of the grouping field; when that field or the code has no
    // entry, the identifier is shown raw.
    const auto categories = fields.categories.find(groupField);
    if (categories == fields.categories.end()) return id;
    const auto found = categories->second.find(index);
    return found == categories->second.end() ? id : found->second;
}

long GroupField(const AlgorithmResult& result, pugi::xml_node table) {
    double value = -1;
    // The table's own fieldIndex setting wins over the condition's second placeholder.
    const auto declared = TableValue(table, "fieldIndex");
    if (declared && ParseNumber(*declared, value)) return static_cast<long>(value);
    if (result.placeholders.size() > 1 && ParseNumber(result.placeholders[1], value)) return static_cast<long>(value);
    // Neither source gave a number; the category lookup in SampleName then searches for field -1.
    return -1;
}

void ReadNumbers(const std::vector<std::string>& cells, ComparisonRow& row) {
    // Cells past the end of a short row read as no number rather than failing.
    auto at = [&cells](std::size_t k) { return k < cells.size() ? ReadNumber(cells[k]) : std::nullopt; };
    // Cells 0 and 1 hold the samples; cells 2 to 6 hold the statistic, its standard error, the
    // standardised statistic, and the raw and adjusted significance.
    row.statistic = at(2);
    row.standardError = at(3);
    row.standardised = at(4);
    row.sig = at(5);
    row.sigAdjusted = at(6);
}

// Friedman's test and Kendall's W name a pair's fields by their positions in the test's field
// list, which the first line of "PairwiseInfo" holds as field indices; the other tests name the
// samples themselves.
std::string PairSample(const std::string& cell, const AlgorithmResult& result, const std::vector<std::string>& fieldList) {
    if (result.name != "RFriedmansTwoWayByRanks" && result.name != "RKendallsCoefficient") return cell;
    double position = -1;
    // A cell that is not a number, or whose position lies outside the field list, is passed on
    // unchanged.
    if (!ParseNumber(cell, position) || position < 0 || position >= static_cast<double>(fieldList.size())) return cell;
    return fieldList[static_cast<std::size_t>(position)];
}

void ReadPairs(const TestFacts& test, const FieldDictionary& fields, std::vector<ComparisonRow>& rows) {
    const AlgorithmResult& result = *test.result;
    const auto table = Named(result.element, "StructuredTable", "PairwiseResult");
    // A test without pairwise comparisons contributes no rows.
    if (!table) return;
    const long group = GroupField(result, table);
    const auto info = SimpleTableRows(table, "PairwiseInfo");
    // Only the first PairwiseInfo row is used; without it the list is empty, and PairSample then
    // leaves every cell as written.
    const std::vector<std::string> fieldList = info.empty() ? std::vector<std::string>() : info[0];
    for (const auto& cells : SimpleTableRows(table, "Content")) {
        // A row that cannot name two samples is skipped.
        if (cells.size() < 2) continue;
        ComparisonRow row;
        row.test = test.number;
        row.procedure = "pairwise";
        // Positions are first turned into field indices (Friedman, Kendall), then every identifier
        // is named as a field or a category.
        row.sample1 = SampleName(PairSample(cells[0], result, fieldList), result, group, fields);
        row.sample2 = SampleName(PairSample(cells[1], result, fieldList), result, group, fields);
        ReadNumbers(cells, row);
        rows.push_back(row);
    }
}

void ReadSubsets(const TestFacts& test, const FieldDictionary& fields, std::vector<ComparisonRow>& rows) {
    const AlgorithmResult& result = *test.result;
    const auto table = Named(result.element, "StructuredTable", "StepwiseResult");
    if (!table) return;
    const long group = GroupField(result, table);
    const auto info = SimpleTableRows(table, "StepwiseInfo");
    // The first StepwiseInfo row is the order the samples were sorted in; each subset row gives a
    // first and a last position in that order.
    const std::vector<std::string> order = info.empty() ? std::vector<std::string>() : info[0];
    for (const auto& cells : SimpleTableRows(table, "Content")) {
        double first = 0, last = 0;
        // Rows whose two bounds are not both numbers are skipped.
        if (cells.size() < 2 || !ParseNumber(cells[0], first) || !ParseNumber(cells[1], last)) continue;
        ComparisonRow row;
        row.test = test.number;
        row.procedure = "stepwise";
        // Takes positions first to last inclusive, stopping at the end of the order. Example:
        // order "3","1","2" with bounds 1 and 2 gives the names of "1" and "2".
        for (auto k = static_cast<std::size_t>(first); k <= static_cast<std::size_t>(last) && k < order.size(); ++k)
            row.subset.push_back(SampleName(order[k], result, group, fields));
        // sample1 and sample2 stay empty when the bounds select nothing.
        if (!row.subset.empty()) row.sample1 = row.subset.front(), row.sample2 = row.subset.back();
        ReadNumbers(cells, row);
        rows.push_back(row);
    }
}

}  // namespace

std::vector<ComparisonRow> ReadComparisons(const TestFacts& test, const FieldDictionary& fields) {
    std::vector<ComparisonRow> rows;
    // Pairwise rows are appended before stepwise rows; each reader adds nothing when its table is
    // absent.
    ReadPairs(test, fields, rows);
    ReadSubsets(test, fields, rows);
    return rows;
}

std::string StepwiseSampleName(const AlgorithmResult& result, const FieldDictionary& fields, const std::string& position) {
    // Friedman's test and Kendall's W give the first and last position ("0;0")
    if (const auto separator = position.find(';'); separator != std::string::npos) {
        // Each half goes through the same function, so every half is named on its own; equal
        // halves collapse to one name. Example: "0;2" gives "A to C", and "1;1" gives just the
        // name of position 1.
        const std::string first = StepwiseSampleName(result, fields, position.substr(0, separator));
        const std::string last = StepwiseSampleName(result, fields, position.substr(separator + 1));
        return first == last ? first : first + " to " + last;
    }
    const auto table = Named(result.element, "StructuredTable", "StepwiseResult");
    const auto info = SimpleTableRows(table, "StepwiseInfo");
    double at = -1;
    // A non-number or an out-of-range position is returned as written.
    if (info.empty() || !ParseNumber(position, at) || at < 0 || at >= static_cast<double>(info[0].size())) return position;
    // Uses the same grouping-field rule as ReadSubsets, so a position names the same sample here
    // as in the rows.
    return SampleName(info[0][static_cast<std::size_t>(at)], result, GroupField(result, table), fields);
}
