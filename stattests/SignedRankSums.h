// The signed-rank sums of distances |d| that arrive in ascending order, each with a whole number
// of cases and the sign of d: T+ (mid-rank times cases, over the positive differences; Wilcoxon
// 1945) and the tie correction of its variance (t^3 - t over the tie groups; Hollander & Wolfe,
// Nonparametric Statistical Methods, 3rd ed., 3.1), the tie rule of stattests/TieRule.h judging
// each distance against the one that opened its group. No rank is kept per value.
//
// The sums are exact while there are at most 2^26 cases: every mid-rank is a multiple of 1/2
// and every rank sum stays below 2^52, so T+ is the same whatever the order of its terms, and
// the tie correction is added group by group in ascending order of distance, as the general
// ranking (NPARRank) adds it, so the rounding of large terms is the same too. Callers use the
// sums only then, and keep NPARRank for fractional weights.
#pragma once

#include <cmath>
#include <cstdint>

#include "stattests/TieRule.h"

class SignedRankSums {
public:
    static constexpr double kExactCases = 67108864.0;  // 2^26

    // A weight as a whole number of cases; false when it is not one, or exceeds the cases the
    // sums can take exactly.
    static bool WholeCases(double w, uint64_t& count)
    {
        if (!(w >= 0.0 && w <= kExactCases))
            return false;
        count = static_cast<uint64_t>(w);
        return static_cast<double>(count) == w;
    }

    // `positive`: the difference was above 0 (the centre).
    void Add(double distance, uint64_t count, bool positive)
    {
        const bool opens = groups_.Opens(distance);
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
    // Whether the sums are exact: at most 2^26 cases.
    bool Exact() const { return static_cast<double>(Cases()) <= kExactCases; }
    double PositiveRankSum() const { return 0.5 * static_cast<double>(static_cast<int64_t>(twiceRankSum_)); }
    double TieCorrectionSum() const { return tieSum_; }

private:
    // Through the signed type, which converts in one instruction (a group holds far fewer than
    // 2^63 cases).
    static double Count(uint64_t cases) { return static_cast<double>(static_cast<int64_t>(cases)); }

    tie_rule::GroupOpener groups_;  // where the ascending distances open tie groups
    // Unsigned: with more cases than the sums can take exactly they are discarded, but must not
    // overflow on the way.
    uint64_t size_ = 0;  // cases in the open group
    uint64_t positive_ = 0;  // of which above the centre
    uint64_t before_ = 0;  // cases in the groups closed
    uint64_t twiceRankSum_ = 0;
    double tieSum_ = 0.0;
};
