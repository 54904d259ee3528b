// The result tables of the multiple comparisons: "PairwiseResult" and "StepwiseResult", each with
// an info table (the samples in order and their location values) and a "Content" table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "algcore/XMLElement.h"
#include "stattests/KSampleGroups.h"
#include "stattests/PairwiseComparisons.h"
#include "stattests/StepwiseSearch.h"

// The info table's `RowNames` and `ColumnNames`, which differ between the tests, and its two
// lines: the sample identifiers and their location values.
struct ComparisonInfo {
    std::string rowNames;
    std::string columnNames;
    std::vector<int64_t> ids;
    std::vector<double> values;
};

// Independent-samples tests name the grouping field in a "fieldIndex" attribute; related-samples
// tests pass nothing.
void AddPairwiseTable(XMLElement& algorithm, std::optional<int32_t> fieldIndex, const ComparisonInfo& info,
                      const std::vector<PairComparison>& pairs);

// Rows: first position, last position, statistic, standard error, standardised statistic, p and
// adjusted p; a missing statistic or significance is written "__MISSING__", a missing standard
// error or standardised statistic as an empty cell.
void AddStepwiseTable(XMLElement& algorithm, std::optional<int32_t> fieldIndex, const ComparisonInfo& info,
                      const std::vector<SubsetResult>& subsets);

// The info of a search: its ordered samples with their locations.
ComparisonInfo OrderedInfo(const StepwiseSearch& search, std::string rowNames, std::string columnNames);

// Both tables of a test on the groups of a grouping field, whose samples are group slots written
// as category codes: the pairs (when any) with the groups `slots` and their `locations` as info,
// and the search (when it finished). Info layouts as Kruskal-Wallis writes them.
void AddGroupComparisonTables(XMLElement& algorithm, int32_t groupFieldIndex, const KSampleGroups& groups,
                              const std::vector<int64_t>& slots, const std::vector<double>& locations,
                              const std::vector<PairComparison>& pairs, const StepwiseSearch& search);
