/*
 * Writes the multiple-comparison results into the algorithm's result XML through result_tables.
 * Each result is a structured table holding an info subtable of two rows, the sample identifiers
 * and then their location values, and a Content subtable with one row per pair or per stepwise
 * subset. AddGroupComparisonTables turns group slots into category codes through KSampleGroups
 * before writing. Statistics, significances and locations go through FormatOrMissing, while a
 * missing standard error or standardised statistic becomes an empty cell.
 */
#include "stattests/ComparisonTables.h"

#include "output/ResultTables.h"
#include "stattests/MissingText.h"

namespace {

using result_tables::RowText;

XMLElement* AddResultTable(XMLElement& algorithm, const std::string& name, std::optional<int32_t> fieldIndex,
                           const std::string& infoName, const ComparisonInfo& info)
{
    // The attribute is written only when a field index is given, so related-samples tests, which
    // pass none, get no fieldIndex.
    XMLElement* table = result_tables::AddStructuredTable(algorithm, name);
    if (fieldIndex)
        result_tables::AddIntegerAttribute(*table, "fieldIndex", *fieldIndex);
    // The identifier row is added before the value row, so the info table's first line is always
    // the ids.
    XMLElement* infoTable = result_tables::AddSimpleTable(*table, infoName, info.rowNames, info.columnNames);
    RowText ids;
    for (int64_t id : info.ids)
        ids.AddInteger(id);
    RowText values;
    for (double value : info.values)
        values.Add(FormatOrMissing(value));
    result_tables::AddRow(*infoTable, ids.Text());
    result_tables::AddRow(*infoTable, values.Text());
    return table;
}

std::string EmptyWhenMissing(double value)
{
    return IsMissingValue(value) ? std::string() : result_tables::FormatDouble(value);
}

// One Content row: the two identifiers (samples, or first and last position), then the outcome.
std::string OutcomeRow(int64_t first, int64_t second, const ComparisonOutcome& outcome, double adjusted)
{
    RowText row;
    // The cell order must match the column names that AddContent builds: two identifiers, then
    // TestStatistic, StandardError, StandardTestStatistic, Sig and AdjSig.
    row.AddInteger(first)
        .AddInteger(second)
        .Add(FormatOrMissing(outcome.statistic))
        .Add(EmptyWhenMissing(outcome.standardError))
        .Add(EmptyWhenMissing(outcome.standardized))
        .Add(FormatOrMissing(outcome.significance))
        .Add(FormatOrMissing(adjusted));
    return row.Text();
}

XMLElement* AddContent(XMLElement& table, const char* firstColumns)
{
    // The first columns are prefixed to the fixed outcome columns, giving for instance
    // "Sample1;Sample2;TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig".
    return result_tables::AddSimpleTable(
        table, "Content", "", std::string(firstColumns) + ";TestStatistic;StandardError;StandardTestStatistic;Sig;AdjSig");
}

}  // namespace

void AddPairwiseTable(XMLElement& algorithm, std::optional<int32_t> fieldIndex, const ComparisonInfo& info,
                      const std::vector<PairComparison>& pairs)
{
    XMLElement* table = AddResultTable(algorithm, "PairwiseResult", fieldIndex, "PairwiseInfo", info);
    XMLElement* content = AddContent(*table, "Sample1;Sample2");
    for (const PairComparison& pair : pairs)
        result_tables::AddRow(*content, OutcomeRow(pair.first, pair.second, pair.outcome, pair.adjustedSignificance));
}

void AddStepwiseTable(XMLElement& algorithm, std::optional<int32_t> fieldIndex, const ComparisonInfo& info,
                      const std::vector<SubsetResult>& subsets)
{
    XMLElement* table = AddResultTable(algorithm, "StepwiseResult", fieldIndex, "StepwiseInfo", info);
    XMLElement* content = AddContent(*table, "FirstPosition;LastPosition");
    for (const SubsetResult& subset : subsets)
        result_tables::AddRow(*content, OutcomeRow(subset.run.first, subset.run.last, subset.outcome,
                                                   subset.adjustedSignificance));
}

ComparisonInfo OrderedInfo(const StepwiseSearch& search, std::string rowNames, std::string columnNames)
{
    ComparisonInfo info{std::move(rowNames), std::move(columnNames), {}, {}};
    for (const OrderedSample& sample : search.Ordered()) {
        info.ids.push_back(sample.id);
        info.values.push_back(sample.location);
    }
    return info;
}

void AddGroupComparisonTables(XMLElement& algorithm, int32_t groupFieldIndex, const KSampleGroups& groups,
                              const std::vector<int64_t>& slots, const std::vector<double>& locations,
                              const std::vector<PairComparison>& pairs, const StepwiseSearch& search)
{
    if (!pairs.empty()) {
        // For pairs, the row names are empty and the columns are IndexOrder;Value, with the
        // locations in slot order.
        ComparisonInfo info{"", "IndexOrder;Value", {}, locations};
        for (int64_t slot : slots)
            info.ids.push_back(groups.CodeOf(slot));
        // Codes are written into a copy, so the caller's pairs keep their slot numbers.
        std::vector<PairComparison> coded = pairs;
        for (PairComparison& pair : coded) {
            pair.first = groups.CodeOf(pair.first);
            pair.second = groups.CodeOf(pair.second);
        }
        AddPairwiseTable(algorithm, groupFieldIndex, info, coded);
    }
    // The stepwise table depends only on the search finishing, so either table can appear without
    // the other.
    if (search.Finished()) {
        // The stepwise info swaps the pairwise layout, with IndexOrder;Value as row names and no
        // column names, and its ordered slot ids are replaced by codes in place.
        ComparisonInfo info = OrderedInfo(search, "IndexOrder;Value", "");
        for (int64_t& id : info.ids)
            id = groups.CodeOf(id);
        AddStepwiseTable(algorithm, groupFieldIndex, info, search.TableSubsets());
    }
}
