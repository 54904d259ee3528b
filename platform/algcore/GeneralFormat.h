// printf's "%.15g" without printf or std::to_chars' slow fixed-precision path, for the numbers
// a result document is mostly made of (measurements, counts, short decimals, interval midpoints).
// Two exact methods: the shortest round-trip digits (std::to_chars, Ryu: Adams, PLDI 2018)
// rounded to 15 digits, and |value| scaled by an exact power of ten to a 15-digit whole number.
#pragma once

#include <cstddef>

// Writes the "%.15g" text of `value` into `buffer` (at least 32 bytes) and returns its length,
// or 0 when the value is not finite or subnormal, or its shortest text has 16 digits ending in 5:
// the caller formats it then.
//
// Why it is exact: the shortest text S of a double V with d <= 15 significant digits lies on the
// 15-digit grid, and |V - S| <= half an ulp of V <= 2^-53 |V|, which is less than half a step of
// that grid (at least 5e-16 |V|); so rounding V to 15 digits gives S, and "%.15g", which drops
// trailing zeros, writes S in fixed notation when its exponent X satisfies -4 <= X < 15 and in
// scientific notation (at least two exponent digits) otherwise. With 16 or 17 digits, S and V
// lie in the interval of reals that read back as V, and S is the closest to V of the shortest
// texts there; a midpoint M of the 15-digit grid (16 digits, the last a 5) between V and S would
// be in that interval too, shorter than a 17-digit S or closer to V than a 16-digit one. So S
// rounds to 15 digits as V does, unless S is such a midpoint itself.
std::size_t FormatShortGeneral15(double value, char* buffer);

// The same text for values written in fixed notation (1e-4 <= |value| < 1e15 after rounding),
// from P = |value| * 10^k, a number of 15 whole digits. P is the exact product rounded, so it is
// off by at most half its ulp (1/128 to 1/16 here), and P, halves and whole numbers are all on
// that ulp's grid: unless P's fraction is exactly one half, the exact product rounds to the same
// whole number as P, which are printf's 15 digits. Returns 0 for other values and when P's
// fraction is one half (the exact product may be on either side of it).
std::size_t FormatScaledGeneral15(double value, char* buffer);
