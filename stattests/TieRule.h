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

}  // namespace tie_rule
