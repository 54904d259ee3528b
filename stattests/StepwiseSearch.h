// Step-down search for homogeneous subsets of ordered samples, shared by every k-sample test that
// offers stepwise comparisons.
//
// The samples are ordered by the test's location key (mean rank, median, proportion ...; a test
// whose alternative fixes the order keeps it). Candidates are runs [first, last] of positions in
// that order, starting with [0, K-2] and [v, K-1] for v = 1 .. K-2 (the whole run is the overall
// test). A test drives the search one data pass per step:
//
//   search.Start(ordered, rules);                 // after the overall test
//   while (!search.Finished()) {
//       // one pass: feed each record to the accumulators of search.CandidatesAt(position)
//       search.Step(subsetTest, sigLevel);         // subsetTest(run, candidate index) -> outcome
//   }
//   AddMessages(search.IsolatedWarnings());
//
// Every candidate left after a step has changed (shrunk), so a test resets all its per-candidate
// accumulators before each pass; they are indexed like Candidates().
//
// A candidate whose adjusted significance (see Adjusted) is below the significance level is
// rejected and loses its last sample; otherwise it is a homogeneous subset. A candidate shrunk to
// one sample is dropped. The search ends when no candidate is left; a sample outside every
// homogeneous subset is isolated and raises warning 220013. The rules below switch the
// differences between the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stattests/PairwiseComparisons.h"
#include "stattests/TestMessage.h"

struct OrderedSample {
    int64_t id = 0;         // group code or field position
    double location = 0.0;  // the ordering key, written in the result tables
};

struct SubsetRun {
    int32_t first = 0;  // positions in the ordered list
    int32_t last = 0;
    int32_t Size() const { return last - first + 1; }
    bool Contains(const SubsetRun& other) const { return first <= other.first && other.last <= last; }
};

struct SubsetResult {
    SubsetRun run;
    ComparisonOutcome outcome;
    double adjustedSignificance = MCMV::Missing();
};

struct StepwiseRules {
    // n of the adjustment: the number of samples of the test (categories without data may count).
    int64_t sampleCount = 0;
    // Reject on the unadjusted significance (the adjusted one is still reported).
    bool rejectOnUnadjusted = false;
    // Drop, untested, a candidate whose first and last samples lie in one recorded subset.
    bool skipCoveredCandidates = false;
    // Do not record a homogeneous run that lies inside one already recorded.
    bool recordContainedOnce = false;
    // The related-fields variant: a candidate shrunk to one sample counts as homogeneous; at the
    // end uncovered samples become single-sample subsets, nested subsets are removed and the
    // subsets are ordered by first position; the 220013 warning names "first;last".
    bool relatedFieldsVariant = false;
};

// The significance of a subset of `subsetSize` of `sampleCount` samples: p itself for the whole
// set or all but one, else 1 - (1 - p)^(n / s). Missing stays missing.
double StepwiseAdjusted(double significance, int64_t subsetSize, int64_t sampleCount);

// Samples in ascending order of location; equal locations in order of `tieKey` (when given),
// then in their original order.
std::vector<OrderedSample> OrderByLocation(std::vector<OrderedSample> samples,
                                           const std::vector<double>& tieKey = {});

class StepwiseSearch {
public:
    using SubsetTest = std::function<ComparisonOutcome(const SubsetRun& run, std::size_t candidate)>;

    // Ordered samples (K >= 3 for a useful search; fewer leave no candidate and end at once).
    void Start(std::vector<OrderedSample> ordered, const StepwiseRules& rules);
    // Evaluates every candidate once (one pass of the data). True when the search has ended.
    bool Step(const SubsetTest& test, double sigLevel);

    bool Started() const { return started_; }
    bool Finished() const { return started_ && candidates_.empty(); }
    const std::vector<OrderedSample>& Ordered() const { return ordered_; }
    const std::vector<SubsetRun>& Candidates() const { return candidates_; }
    // For each ordered position, the indices of the candidates that hold it.
    const std::vector<std::vector<std::size_t>>& CandidatesAt() const { return candidatesAt_; }
    // Recorded subsets, in the order found (the variant: by first position, with single ones).
    const std::vector<SubsetResult>& Homogeneous() const { return homogeneous_; }
    // Positions outside every homogeneous subset of several samples, in order (empty until the
    // search ends).
    const std::vector<int32_t>& Isolated() const { return isolated_; }
    // The rows of the result table: the recorded subsets, then (except in the variant, which
    // records them) one single-sample subset with missing values per isolated sample.
    std::vector<SubsetResult> TableSubsets() const;
    // Warning 220013 (kind 1) per isolated sample, named parameter "group".
    std::vector<TestMessage> IsolatedWarnings() const;

private:
    void Evaluate(std::size_t index, const SubsetTest& test, double sigLevel, std::vector<bool>& drop);
    void Record(const SubsetRun& run, const ComparisonOutcome& outcome, double adjusted);
    bool Covered(const SubsetRun& run) const;
    void Finish();
    void IndexCandidates();

    StepwiseRules rules_;
    bool started_ = false;
    std::vector<OrderedSample> ordered_;
    std::vector<SubsetRun> candidates_;
    std::vector<std::vector<std::size_t>> candidatesAt_;
    std::vector<SubsetResult> homogeneous_;
    std::vector<int32_t> isolated_;
};

inline constexpr int32_t kIsolatedSampleWarning = 220013;
