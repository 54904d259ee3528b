#include "stattests/SortedSignedRanks.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCMV.h"
#include "data/NPARSortedIterator.h"
#include "stattests/SignedRankSums.h"
#include "stattests/TieRule.h"

namespace {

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
        SignedRankSums sums;
        if (!Merge(below, above, n, sums) || !Drain(below, above, n, sums))
            return result;
        sums.Close();
        if (!sums.Exact())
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

    // The row's weight as a whole number of cases (1 without weights).
    bool Cases(int64_t row, uint64_t& count) const
    {
        if constexpr (!Weighted) {
            count = 1;
            return true;
        }
        return SignedRankSums::WholeCases(view_.Row(row)[weightField_], count);
    }

    // While both sides have rows: the nearer one is ranked next, below first at equal distance.
    bool Merge(SideRows<-1>& below, SideRows<1>& above, int64_t n, SignedRankSums& sums)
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
    bool Drain(SideRows<-1>& below, SideRows<1>& above, int64_t n, SignedRankSums& sums)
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
