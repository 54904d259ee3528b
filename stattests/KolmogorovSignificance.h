// Two-sided asymptotic significance of the one-sample Kolmogorov-Smirnov statistic Z = sqrt(N) D,
// from the truncated series of the Kolmogorov distribution.
#pragma once

// False when the series cannot be evaluated (Z not a number, or an exponential that cannot be
// formed); `p` is then left unchanged.
bool KolmogorovAsymptoticSig(double z, double& p);
