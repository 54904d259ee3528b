// The one rule that decides whether two values are tied, used wherever values are grouped as
// ties (ranking, signed ranks, within-case ranks). `opener` is the value that opened the tie group:
// ties are judged against it, not against the previous value, so a slow drift of tiny steps cannot
// chain distinct values into one group.
#pragma once

#include <cmath>

namespace tie_rule {

inline constexpr double kTolerance = 1e-14;

inline bool Ties(double opener, double value) { return std::fabs(value - opener) < kTolerance; }

}  // namespace tie_rule
