// Exponential with a result code, tolerant comparison and parity of doubles.
#pragma once

class MCPower {
public:
    static constexpr double gMachineEpsilon = 2.220446049250313e-16;

    // Result codes of Exponent.
    static constexpr int kExpOk = 0;
    static constexpr int kExpUnderflow = 1;
    static constexpr int kExpOverflow = 2;

    // out = e^x. Returns
    //   kExpOk        (0) when e^x is a normal double;
    //   kExpUnderflow (1) when e^x is below DBL_MIN (subnormal or 0, x = -inf included): out holds
    //                     that tiny value, which sums of probability terms may take as 0;
    //   kExpOverflow  (2) when e^x cannot be formed: x is NaN (out = NaN) or x > ln(DBL_MAX),
    //                     +inf included (out = +inf).
    static int Exponent(double x, double& out);

    // True when a == b, or both are finite and |a - b| <= eps * max(|a|, |b|).
    // NaN is never almost equal to anything; an infinity only to itself.
    static bool AlmostEqual(double a, double b, double eps);

    // True for finite whole numbers divisible by 2 (every finite double >= 2^53 is one).
    static bool IsEvenInteger(double x);
};
