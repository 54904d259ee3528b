// The number of runs of a two-group sequence against its distribution under randomness,
// by the normal approximation (continuity-corrected below 50 cases).
#pragma once

#include <cstdint>

namespace runs {

// Below this many cases the difference R - mu is continuity-corrected.
constexpr int64_t kCorrectionBelowN = 50;

struct RunsOutcome {
    double expected;           // mu = 2AB / N + 1
    double standardDeviation;  // sigma of R
    double z;
    double significance;       // two-tailed
};

// a and b are the (weighted) sizes of the two groups, both at least 1; runCount is R.
RunsOutcome TestRuns(int64_t a, int64_t b, int64_t runCount);

// P(R <= r) for the number of runs R of a random arrangement of a and b cases (both at least 1):
// P(R = 2j) = 2 C(a-1, j-1) C(b-1, j-1) / C(a+b, a), P(R = 2j+1) = [C(a-1, j) C(b-1, j-1) +
// C(a-1, j-1) C(b-1, j)] / C(a+b, a) (Swed and Eisenhart, Ann. Math. Statist. 14, 1943).
double ExactRunsAtMost(int64_t a, int64_t b, int64_t runCount);

}  // namespace runs
