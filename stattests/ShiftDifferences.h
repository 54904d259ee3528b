// All n1 x n2 differences a - b between a value a of one group and a value b of another, with
// weights w_a w_b, without forming them: both groups are held as ascending values with their
// weights and order statistics of the differences are selected by counting (two pointers,
// O(n1 + n2)). Every difference is the double fl(a - b), exactly as a list of all differences
// would hold it.
//
// Algorithm: Johnson and Mizoguchi's selection in X + Y (SIAM J. Comput. 7, 1978), as Monahan
// applies it to the Hodges-Lehmann estimator (ACM TOMS 10, 1984, Algorithm 616): each row a_i
// keeps the range of b whose differences lie in the current bracket (a "cut" per row), so a
// sample touches only that range, and pivots drawn from the bracket by weight (Floyd and Rivest's
// sample, CACM 18, 1975) shrink it geometrically. The shared bisection
// (stattests/OrderStatisticSearch) finishes, so the answer is exact whatever the sample.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "stattests/OrderStatisticSearch.h"

class ShiftDifferences {
public:
    using Values = std::vector<std::pair<double, double>>;  // (value, weight), ascending
    // One group: ascending values and their weights, side by side.
    struct Group {
        std::vector<double> values;
        std::vector<double> weights;
    };

    // Both groups non-empty, ascending by value.
    ShiftDifferences(const Values& first, const Values& second);
    ShiftDifferences(Group first, Group second);

    // Total weight of the differences a - b <= v.
    double CountAtMost(double v) const;
    // The same count with the differences nearest v (stattests/OrderStatisticSearch).
    CountNearValue CountNear(double v) const;
    // The differences with lo < a - b <= hi.
    void MembersIn(double lo, double hi, MemberList& out) const;
    // The k-th smallest difference (1-based, by weight); k is clamped to [1, total weight]. The
    // search lists and sorts the last `budget` (by weight) candidates; below 0, a sixteenth of
    // the records.
    double KthSmallest(double k, double budget = -1.0) const;
    // The k-th and the (k+1)-th smallest differences (k clamped as above), for one selection.
    std::pair<double, double> KthAndNext(double k) const;
    double TotalWeight() const { return total; }
    // Narrows, once, a bracket holding the ranks kLow .. kHigh (clamped as above), from which the
    // selections that follow start when it holds their rank: an estimate and its confidence
    // limits lie close together and share their first, widest rounds.
    void Focus(double kLow, double kHigh);
    // The focused bracket's weight below it and up to its top (0 and the total weight when
    // nothing was focused).
    std::pair<double, double> FocusCounts() const;

private:
    // Per row a_i, the first index j with a_i - b_j <= v: the row's differences at or below v
    // are those with b[j..].
    using Cut = std::vector<uint32_t>;
    // A selection bracket (low, high] with the cuts of both ends: row i's candidates are
    // b[atHigh[i] .. atLow[i]).
    struct CutBracket {
        SelectionBracket bounds;
        Cut atHigh;
        Cut atLow;
        Cut spare;  // the next count's cut, swapped in where it narrows the bracket
    };

    bool AllFinite() const;
    double Budget(double budget) const;
    CutBracket StartFor(double k) const;
    double KthFinite(double k, double budget, CutBracket& bracket) const;
    CutBracket WholeRange() const;
    // One sampling round aimed at the ranks kLow .. kHigh; false when it did not halve the band.
    bool SampleRound(double kLow, double kHigh, CutBracket& bracket, std::mt19937_64& random) const;
    void Aim(double v, double kLow, double kHigh, CutBracket& bracket) const;
    // The count at v with the differences nearest v. Given rows' ranges [from, to) of a bracket
    // (low, high] holding v, each row's search stays within its range; fills v's cut when given.
    CountNearValue Locate(double v, const uint32_t* from, const uint32_t* to, uint32_t* cut) const;
    // The same count, one row after the other, for any values and weights.
    CountNearValue LocateInOrder(double v, const uint32_t* from, const uint32_t* to, uint32_t* cut) const;
    // The same count in interleaved walks over parts of the rows, for finite differences and
    // whole weights whose sums are exact in any order.
    CountNearValue LocateInterleaved(double v, const uint32_t* from, uint32_t* cut) const;
    // Locates v and narrows the bracket, cuts included, to the side of v that holds the ranks
    // kLow .. kHigh (unchanged when v falls between them).
    CountNearValue Probe(double v, double kLow, double kHigh, CutBracket& bracket) const;
    void MembersIn(double lo, double hi, MemberList& out, const uint32_t* from, const uint32_t* to) const;
    // A sample (by weight) of the differences in the rows' ranges [atHigh, atLow), whose weight
    // is `band`, in row order.
    std::vector<double> SampleBetween(const Cut& atHigh, const Cut& atLow, double band, std::size_t size,
                                      std::mt19937_64& random) const;
    // A draw into row `row`'s candidates b[f .. last) (last > f): the weight of b[j..] that
    // marks its candidate.
    struct Draw {
        std::size_t row;
        std::size_t f;
        std::size_t last;
        double target;
    };
    // The drawn differences, in the order of the draws.
    std::vector<double> Find(const std::vector<Draw>& noted) const;
    std::vector<double> SampleBracket(double low, double high, std::size_t size, std::mt19937_64& random) const;

    std::size_t Rows() const { return aValues.size(); }
    std::size_t Columns() const { return bWeights.size(); }
    // b's values, with -inf before the first and +inf past the last (room for the walks' reads).
    const double* B() const { return bPadded.data() + 1; }

    std::vector<double> aValues;
    std::vector<double> aWeights;
    std::vector<double> bPadded;
    std::vector<double> bWeights;
    std::vector<double> suffixWeight;  // weight of b[j..] for j = 0 .. size
    double total = 0.0;
    bool interleaved = false;  // counts may take the interleaved walks
    CutBracket focus;
    bool focused = false;
};
