// printf's "%.15g" for doubles whose shortest round-trip text has at most 15 significant digits,
// which is what the data of most documents are (measurements, counts, short decimals), built
// from std::to_chars' shortest form instead of its slower fixed-precision path.
#pragma once

#include <cstddef>

// Writes the "%.15g" text of `value` into `buffer` (at least 32 bytes) and returns its length,
// or 0 when the value is not finite, subnormal or needs more than 15 digits: the caller formats
// it then.
//
// Why it is exact: the shortest text S of a double V with d <= 15 significant digits lies on the
// 15-digit grid, and |V - S| <= half an ulp of V <= 2^-53 |V|, which is less than half a step of
// that grid (at least 5e-16 |V|); so rounding V to 15 digits gives S, and "%.15g", which drops
// trailing zeros, writes S in fixed notation when its exponent X satisfies -4 <= X < 15 and in
// scientific notation (at least two exponent digits) otherwise.
std::size_t FormatShortGeneral15(double value, char* buffer);
