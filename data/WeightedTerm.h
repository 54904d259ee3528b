// A term of a running weighted mean times its weight. A product with 1.0 is exact, so for a
// weight of 1 (every unweighted record) it is left out: the same bits, and the multiply's latency
// off the chain of updates that each wait for the one before.
#pragma once

#include <cstdint>

inline double TimesWeight(double term, int64_t w) { return w == 1 ? term : term * static_cast<double>(w); }
