#pragma once
// The results as tables a program reads: one row per test, then the comparisons of k-sample
// tests and the intervals of estimates. Columns are documented in docs/results.md.

#include <ostream>
#include <string>
#include <vector>

#include "host/present/RunFacts.h"

// One cell: a number (copied as the document wrote it), a text, a truth value, or missing.
struct TidyCell {
    enum Kind { Missing, Numeric, Text, Truth } kind = Missing;
    std::string text;
};

struct TidyTable {
    std::string name;  // "tests", "comparisons", "intervals"
    std::vector<std::string> columns;
    std::vector<std::vector<TidyCell>> rows;
};

// The three tables of a run. Comparisons and intervals carry the number of their test.
std::vector<TidyTable> TidyTables(const RunFacts& run, const FieldDictionary& fields);

// CSV as R's read.csv and pandas read it: a header row, numbers unquoted, texts quoted, missing
// values as empty cells, truth values TRUE/FALSE.
void WriteCsv(std::ostream& out, const TidyTable& table);

// One JSON object: the run's settings and "tests", each test with its "comparisons" and
// "intervals" nested as arrays; missing values are null.
void WriteJson(std::ostream& out, const RunFacts& run, const std::vector<TidyTable>& tables);
