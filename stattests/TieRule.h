// The one rule that decides whether two values are tied, used wherever values are grouped as
// ties (ranking, signed ranks, within-case ranks) and wherever a difference is tested for zero.
// Ties are judged relative to the magnitude of the values compared, so that data measured in
// small or large units group exactly as the same data in units of order 1: scaling every value
// by a power of two never changes a decision. `opener` is the value that opened the tie group:
// ties are judged against it, not against the previous value, so a slow drift of tiny steps
// cannot chain distinct values into one group.
#pragma once

#include <algorithm>
#include <cmath>

namespace tie_rule {

inline constexpr double kTolerance = 1e-14;

// Both comparisons are made, without a branch: in a stream of values the outcome is not
// predictable. Equal infinities tie by the first, where the difference is NaN.
inline bool Ties(double opener, double value)
{
    const double scale = std::max(std::fabs(opener), std::fabs(value));
    return (value == opener) | (std::fabs(value - opener) < kTolerance * scale);
}

// Where values that arrive in ascending order open tie groups, each judged against its group's
// opener as Ties judges it. The previous value mostly decides: a value equal to it ties the
// opener as it did, and one that does not tie it cannot tie the opener either (farther from it,
// on no larger scale). Only a value within the tolerance of the previous one asks the opener,
// on a branch seldom taken; the common step is not chained to the opener.
struct GroupOpener {
    double opener = NAN;  // ties nothing: the first value opens the first group
    double previous = NAN;

    bool Opens(double value)
    {
        const bool changes = value != previous;
        const bool near =
            std::fabs(value - previous) < kTolerance * std::max(std::fabs(value), std::fabs(previous));
        bool opens = changes;
        if (__builtin_expect(changes && near, 0))
            opens = !Ties(opener, value);
        previous = value;
        opener = opens ? value : opener;
        return opens;
    }
};

}  // namespace tie_rule
