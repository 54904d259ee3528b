// The signed-rank sums of the distances |x - centre| of values that are already in ascending
// order, without sorting the differences again: the values below the centre, walked downwards,
// and those above it, walked upwards, each come in ascending distance, and one merge of the two
// gives the order of a sort by magnitude. Values tied with the centre (the tie rule of
// stattests/TieRule.h) are counted apart, as zero differences.
//
// The walk keeps no rank per value: it sums as it goes (stattests/SignedRankSums.h), and answers
// only where the sums are exact: weights that are whole numbers of cases, at most 2^26 of them.
#pragma once

#include <cstddef>
#include <cstdint>

class NPARSortedIterator;

struct SortedSignedRanks {
    // False when NaN values or a NaN centre leave no order by distance, or when a weight is not
    // a whole number of cases or the cases exceed 2^26: the sums would not be exact.
    bool usable = false;
    int64_t ranked = 0;  // records ranked (non-zero differences)
    int64_t tied = 0;  // records tied with the centre
    double rankedWeight = 0.0;  // sum of the weights of the ranked records
    double positiveRankSum = 0.0;  // T+: mid-rank times weight over the distances above the centre
    // Sum over the tie groups of distances of t^3 - t, added in ascending order of distance (as
    // the general ranking adds them, so the rounding of large terms is the same).
    double tieCorrectionSum = 0.0;
};

// The sums over the view's rows whose `field` is not missing, weighted by field `weightIndex`
// (1 when -1), positive above the centre and negative below it.
SortedSignedRanks RankDistancesOfSorted(const NPARSortedIterator& view, std::size_t field, int32_t weightIndex,
                                        double centre);
