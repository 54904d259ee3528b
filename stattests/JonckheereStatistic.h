// The Jonckheere-Terpstra statistic for ordered groups (Jonckheere 1954; Terpstra 1952;
// Hollander & Wolfe, Nonparametric Statistical Methods, 3rd ed., 6.2): J, the sum over group pairs
// i < j of the Mann-Whitney count of records of j above records of i (ties counting one half),
// with its null mean and its variance corrected for ties (Lehmann, Nonparametrics, 1975, 5.3).
#pragma once

#include <cstdint>
#include <vector>

#include "stattests/PairwiseComparisons.h"

// J of ordered groups from records that arrive in ascending order of value, in one pass: a tie
// block is closed when a value that the tie rule tells apart arrives, and each of its records
// counts the earlier groups' records below the block plus half of their records in it.
class JonckheereCount {
public:
    // `positionOfSlot`: the group order, -1 for groups outside (their records are skipped).
    explicit JonckheereCount(std::vector<int64_t> positionOfSlot, std::size_t groupCount);
    void Add(double value, int64_t weight, int64_t slot);
    // Closes the last tie block; call once after the last Add.
    void Finish();
    double J() const { return j_; }

private:
    void CloseBlock();

    std::vector<int64_t> positionOfSlot_;
    std::vector<double> below_;  // per position: records below the open block
    std::vector<double> block_;  // per position: records in the open block
    double opener_ = 0.0;
    bool open_ = false;
    double j_ = 0.0;
};

// The tie terms of the pooled sample: T1 = sum t (t - 1) and T2 = sum t^2 (t - 1) over the tie
// groups of size t.
struct TieTerms {
    double t1 = 0.0;
    double t2 = 0.0;
};

// J with its mean (N^2 - sum n_i^2) / 4, standard error and z for groups of sizes `sizes` (in
// order, at least two); z = 0 when the standard error is 0. Below N = 3 the two-group (Mann-Whitney)
// variance with the tie sum T1 + T2 = sum t^3 - t.
ComparisonOutcome JonckheereOutcome(double j, const std::vector<double>& sizes, const TieTerms& ties);
