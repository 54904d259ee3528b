#include "stattests/SortedSignedRanks.h"

#include <cmath>

#include "algcore/MCMV.h"
#include "data/NPARSortedIterator.h"
#include "stattests/NPARRank.h"
#include "stattests/TieRule.h"

namespace {

class DistanceWalk {
public:
    DistanceWalk(const NPARSortedIterator& view, std::size_t field, int32_t weightIndex, double centre)
        : view_(view), field_(field), weightIndex_(weightIndex), centre_(centre) {}

    SortedSignedRanks Rank(NPARRank& ranker) {
        const int64_t n = view_.GetCount();
        SortedSignedRanks result;
        if (std::isnan(centre_) || (n > 0 && std::isnan(Value(n - 1))))
            return result;
        // Rows before `above` hold values below the centre (NaN, which sorts last, was ruled out).
        int64_t above = FirstNotBelowCentre();
        int64_t below = SkipDownwards(above - 1, result);
        above = SkipUpwards(above, n, result);
        ranker.Reset();
        // The distance of each side's next row, computed once per row.
        double belowDistance = below >= 0 ? std::fabs(Value(below) - centre_) : 0.0;
        double aboveDistance = above < n ? std::fabs(Value(above) - centre_) : 0.0;
        while (below >= 0 || above < n) {
            const bool takeBelow = below >= 0 && (above >= n || belowDistance <= aboveDistance);
            const int64_t row = takeBelow ? below : above;
            const double w = Weight(row);
            ranker.AddValue(takeBelow ? belowDistance : aboveDistance, w, takeBelow ? -1.0 : 1.0);
            ++result.ranked;
            result.rankedWeight += w;
            if (takeBelow) {
                below = SkipDownwards(below - 1, result);
                if (below >= 0)
                    belowDistance = std::fabs(Value(below) - centre_);
            } else {
                above = SkipUpwards(above + 1, n, result);
                if (above < n)
                    aboveDistance = std::fabs(Value(above) - centre_);
            }
        }
        ranker.CloseTieGroup();
        result.usable = true;
        return result;
    }

private:
    double Value(int64_t row) const { return view_.Row(row)[field_]; }
    double Weight(int64_t row) const {
        return weightIndex_ >= 0 ? view_.Row(row)[static_cast<std::size_t>(weightIndex_)] : 1.0;
    }

    int64_t FirstNotBelowCentre() const {
        int64_t lo = 0;
        int64_t hi = view_.GetCount();
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (Value(mid) < centre_)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // True when the row is not ranked: its value is missing, or tied with the centre (counted).
    bool Skips(int64_t row, SortedSignedRanks& result) const {
        const double x = Value(row);
        if (MCMV::IsMissing(x))
            return true;
        if (!tie_rule::Ties(centre_, x))
            return false;
        ++result.tied;
        return true;
    }
    int64_t SkipDownwards(int64_t row, SortedSignedRanks& result) const {
        while (row >= 0 && Skips(row, result))
            --row;
        return row;
    }
    int64_t SkipUpwards(int64_t row, int64_t n, SortedSignedRanks& result) const {
        while (row < n && Skips(row, result))
            ++row;
        return row;
    }

    const NPARSortedIterator& view_;
    std::size_t field_;
    int32_t weightIndex_;
    double centre_;
};

}  // namespace

SortedSignedRanks RankDistancesOfSorted(const NPARSortedIterator& view, std::size_t field, int32_t weightIndex,
                                        double centre, NPARRank& ranker)
{
    return DistanceWalk(view, field, weightIndex, centre).Rank(ranker);
}
