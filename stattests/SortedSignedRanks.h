// Ranks of the distances |x - centre| of values that are already in ascending order, as the
// signed-rank tests need them, without sorting the differences again: the values below the
// centre, walked downwards, and those above it, walked upwards, each come in ascending distance,
// and one merge of the two gives the order of a sort by magnitude. Values tied with the centre
// (the tie rule of stattests/TieRule.h) are counted apart, as zero differences.
#pragma once

#include <cstddef>
#include <cstdint>

class NPARRank;
class NPARSortedIterator;

struct SortedSignedRanks {
    bool usable = false;  // false when NaN values or a NaN centre leave no order by distance
    int64_t ranked = 0;  // records ranked (non-zero differences)
    int64_t tied = 0;  // records tied with the centre
    double rankedWeight = 0.0;  // sum of the weights of the ranked records
};

// Feeds `ranker` (reset first, closed at the end) the distances of the view's rows whose `field`
// is not missing, with their weight (field `weightIndex`, 1 when -1) and the label +1 above the
// centre, -1 below it. Within a run of equal distances the rows come in another order than a
// stable sort by magnitude would give them, which changes nothing when the weights are whole.
SortedSignedRanks RankDistancesOfSorted(const NPARSortedIterator& view, std::size_t field, int32_t weightIndex,
                                        double centre, NPARRank& ranker);
