#pragma once
// The pairwise comparisons and homogeneous subsets of the k-sample tests, samples by name.

#include <string>
#include <vector>

#include "host/present/RunFacts.h"

struct ComparisonRow {
    int test = 0;           // the test's number in the run
    std::string procedure;  // "pairwise" or "stepwise"
    std::string sample1, sample2;
    std::vector<std::string> subset;  // stepwise: every sample of the homogeneous subset, in order
    MaybeNumber statistic, standardError, standardised, sig, sigAdjusted;
};

// The rows of the "PairwiseResult" and "StepwiseResult" tables of `test`: a pair's two samples,
// or a subset's first and last sample, named as fields (related samples) or as categories of
// the grouping field (independent samples).
std::vector<ComparisonRow> ReadComparisons(const TestFacts& test, const FieldDictionary& fields);

// The sample at `position` of a test's stepwise ordering, by name; the position as written when
// the test has no such sample.
std::string StepwiseSampleName(const AlgorithmResult& result, const FieldDictionary& fields, const std::string& position);
