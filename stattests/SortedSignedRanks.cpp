#include "stattests/SortedSignedRanks.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCMV.h"
#include "data/NPARSortedIterator.h"
#include "stattests/TieRule.h"

namespace {

constexpr double kExactCases = 67108864.0;  // 2^26

// Tie groups of ascending distances, each judged against the distance that opened it, summed
// as they close. Counts are whole numbers of cases; twice T+ is kept as an integer (mid-ranks
// are multiples of 1/2), below 2^53 while there are at most 2^26 cases.
class TieGroupSums {
public:
    void Add(double distance, uint64_t count, bool positive)
    {
        const bool opens = Opens(distance);
        previous_ = distance;
        opener_ = opens ? distance : opener_;
        // Whether a distance opens a group is as likely as not: the update has no branch on it.
        const uint64_t closing = opens ? ~uint64_t{0} : 0;
        twiceRankSum_ += ((2 * before_ + size_ + 1) * positive_) & closing;
        const double t = Count(size_);
        tieSum_ += opens ? t * t * t - t : 0.0;  // adding 0 leaves the sum's bits alone
        before_ += size_ & closing;
        size_ = (size_ & ~closing) + count;
        positive_ = (positive_ & ~closing) + (positive ? count : 0);
    }

    // Closes the last group; a group of no cases adds nothing.
    void Close()
    {
        twiceRankSum_ += (2 * before_ + size_ + 1) * positive_;
        const double t = Count(size_);
        tieSum_ += t * t * t - t;
        before_ += size_;
        size_ = 0;
        positive_ = 0;
    }

    uint64_t Cases() const { return before_ + size_; }
    double PositiveRankSum() const { return 0.5 * static_cast<double>(static_cast<int64_t>(twiceRankSum_)); }
    double TieCorrectionSum() const { return tieSum_; }

private:
    // Ties are judged against the opener, but the previous distance mostly decides. A distance
    // equal to it ties the opener as it did; one that does not tie it cannot tie the opener
    // either (farther still, on the same scale). So a group opens where the distance changes,
    // except where it changes by less than the tolerance (the opener decides) and where it
    // stays at 0 or infinity (which tie only by being equal). The rare cases take a branch; the
    // common one needs no comparison with the opener, which would chain each step to the last.
    bool Opens(double distance) const
    {
        const bool changes = distance != previous_;
        const bool within = distance - previous_ < tie_rule::kTolerance * distance;
        if (__builtin_expect(changes == within, 0))
            return changes && !tie_rule::Ties(opener_, distance);
        return changes;
    }

    // Through the signed type, which converts in one instruction (a group holds far fewer than
    // 2^63 cases).
    static double Count(uint64_t cases) { return static_cast<double>(static_cast<int64_t>(cases)); }

    double opener_ = NAN;  // ties nothing: the first distance opens the first group
    double previous_ = NAN;
    // Unsigned: with more cases than the sums can take exactly they are discarded, but must not
    // overflow on the way.
    uint64_t size_ = 0;  // cases in the open group
    uint64_t positive_ = 0;  // of which above the centre
    uint64_t before_ = 0;  // cases in the groups closed
    uint64_t twiceRankSum_ = 0;
    double tieSum_ = 0.0;
};

// The rows of one side of the centre, walked away from it (Step -1 downwards, +1 upwards),
// passing over the rows [gapFrom, gapTo) of missing values.
template <int Step>
struct SideRows {
    int64_t row;
    int64_t gapFrom;
    int64_t gapTo;

    void Advance()
    {
        row += Step;
        if constexpr (Step < 0)
            row = row == gapTo - 1 ? gapFrom - 1 : row;
        else
            row = row == gapFrom ? gapTo : row;
    }
};

template <bool Weighted>
class DistanceWalk {
public:
    DistanceWalk(const NPARSortedIterator& view, std::size_t field, std::size_t weightField, double centre)
        : view_(view), field_(field), weightField_(weightField), centre_(centre) {}

    SortedSignedRanks Rank()
    {
        const int64_t n = view_.GetCount();
        SortedSignedRanks result;
        if (std::isnan(centre_) || (n > 0 && std::isnan(Value(n - 1))))
            return result;
        // Rows before `split` hold values below the centre (NaN, which sorts last, was ruled
        // out). The rows tied with the centre lie next to it, as a value's distance grows
        // faster than its tolerance, and are passed over here; elsewhere only the one run of
        // missing values can interrupt a side.
        const int64_t split = FirstNotBelow(centre_);
        SideRows<-1> below{SkipDownwards(split - 1), 0, 0};
        SideRows<1> above{SkipUpwards(split, n), 0, 0};
        const int64_t missingFrom = FirstNotBelow(MCMV::Missing());
        int64_t missingTo = missingFrom;
        while (missingTo < n && MCMV::IsMissing(Value(missingTo)))
            ++missingTo;
        if (missingTo <= below.row)
            below = {below.row, missingFrom, missingTo};
        if (missingFrom >= above.row)
            above = {above.row, missingFrom, missingTo};
        TieGroupSums sums;
        if (!Merge(below, above, n, sums) || !Drain(below, above, n, sums))
            return result;
        sums.Close();
        if (!(static_cast<double>(sums.Cases()) <= kExactCases))
            return result;
        result.usable = true;
        result.ranked = ranked_;
        result.tied = tied_;
        result.rankedWeight = static_cast<double>(sums.Cases());
        result.positiveRankSum = sums.PositiveRankSum();
        result.tieCorrectionSum = sums.TieCorrectionSum();
        return result;
    }

private:
    double Value(int64_t row) const { return view_.Row(row)[field_]; }
    double Distance(int64_t row) const { return std::fabs(Value(row) - centre_); }

    // The row's weight as a whole number of cases; false when it is not one, or exceeds the
    // cases the sums can take exactly.
    bool Cases(int64_t row, uint64_t& count) const
    {
        if constexpr (!Weighted) {
            count = 1;
            return true;
        }
        const double w = view_.Row(row)[weightField_];
        if (!(w >= 0.0 && w <= kExactCases))
            return false;
        count = static_cast<uint64_t>(w);
        return static_cast<double>(count) == w;
    }

    // While both sides have rows: the nearer one is ranked next, below first at equal distance.
    bool Merge(SideRows<-1>& below, SideRows<1>& above, int64_t n, TieGroupSums& sums)
    {
        if (below.row < 0 || above.row >= n)
            return true;
        double belowDistance = Distance(below.row);
        double aboveDistance = Distance(above.row);
        for (;;) {
            const bool takeBelow = belowDistance <= aboveDistance;
            uint64_t count = 1;
            if (!Cases(takeBelow ? below.row : above.row, count))
                return false;
            sums.Add(takeBelow ? belowDistance : aboveDistance, count, !takeBelow);
            ++ranked_;
            if (takeBelow) {
                below.Advance();
                if (below.row < 0)
                    return true;
                belowDistance = Distance(below.row);
            } else {
                above.Advance();
                if (above.row >= n)
                    return true;
                aboveDistance = Distance(above.row);
            }
        }
    }

    // The rest of the side that outlasts the other.
    bool Drain(SideRows<-1>& below, SideRows<1>& above, int64_t n, TieGroupSums& sums)
    {
        uint64_t count = 1;
        for (; below.row >= 0; below.Advance(), ++ranked_) {
            if (!Cases(below.row, count))
                return false;
            sums.Add(Distance(below.row), count, false);
        }
        for (; above.row < n; above.Advance(), ++ranked_) {
            if (!Cases(above.row, count))
                return false;
            sums.Add(Distance(above.row), count, true);
        }
        return true;
    }

    int64_t FirstNotBelow(double bound) const
    {
        int64_t lo = 0;
        int64_t hi = view_.GetCount();
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (Value(mid) < bound)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // True when the row is not ranked: its value is missing, or tied with the centre (counted).
    bool Skips(int64_t row)
    {
        const double x = Value(row);
        if (MCMV::IsMissing(x))
            return true;
        if (!tie_rule::Ties(centre_, x))
            return false;
        ++tied_;
        return true;
    }
    int64_t SkipDownwards(int64_t row)
    {
        while (row >= 0 && Skips(row))
            --row;
        return row;
    }
    int64_t SkipUpwards(int64_t row, int64_t n)
    {
        while (row < n && Skips(row))
            ++row;
        return row;
    }

    const NPARSortedIterator& view_;
    std::size_t field_;
    std::size_t weightField_;
    double centre_;
    int64_t ranked_ = 0;
    int64_t tied_ = 0;
};

}  // namespace

SortedSignedRanks RankDistancesOfSorted(const NPARSortedIterator& view, std::size_t field, int32_t weightIndex,
                                        double centre)
{
    if (weightIndex >= 0)
        return DistanceWalk<true>(view, field, static_cast<std::size_t>(weightIndex), centre).Rank();
    return DistanceWalk<false>(view, field, 0, centre).Rank();
}
