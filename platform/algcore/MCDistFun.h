// Probability distribution functions for the significance computations.
//
// Nothing here throws. Invalid arguments give a quiet NaN (the continuous functions) or a
// non-zero flag (the discrete ones); callers check before using a value. Upper-tail forms
// compute P(X > x) directly, so tail probabilities far below 1e-16 keep their digits:
// use them instead of 1 - Cdf...(x).
//
// Flag values of the discrete functions (0 is also written on success):
//   kFlagOk = 0, kFlagBadArgs = 1 (an argument outside its domain, NaN, or a count that is not a
//   whole number), kFlagNoResult = 3 (valid arguments the computation cannot handle). With a
//   non-zero flag the returned value is NaN.
class MCDistFun {
public:
    static constexpr int kFlagOk = 0;
    static constexpr int kFlagBadArgs = 1;
    static constexpr int kFlagNoResult = 3;

    // Normal distribution. z or x = -inf / +inf give 0 / 1 (upper forms 1 / 0); NaN arguments,
    // a non-finite mean or sd <= 0 (or non-finite) give NaN.
    static double CdfStdNorm(double z);
    static double UpperStdNorm(double z);  // P(Z > z)
    static double CdfNorm(double x, double mean, double sd);
    static double UpperNorm(double x, double mean, double sd);

    // Normal quantiles: p = 0 gives -inf, p = 1 gives +inf, p outside [0, 1] or NaN gives NaN;
    // parameters as for CdfNorm.
    static double IdfStdNorm(double p);
    static double IdfNorm(double p, double mean, double sd);

    // Chi-square with df > 0 degrees of freedom (need not be whole). x <= 0 gives 0, x = +inf
    // gives 1 (upper: 1 and 0); NaN x, or df not finite and positive, gives NaN.
    static double CdfChi(double x, double df);
    static double UpperChi(double x, double df);  // P(X > x)

    // Quantiles. p = 0 gives the lower end of the support (0); p = 1 gives the upper end (+inf,
    // or 1 for beta); p outside [0, 1], NaN, or a parameter not finite and positive gives NaN.
    static double IdfChi(double p, double df);
    static double IdfF(double p, double df1, double df2);
    static double IdfBeta(double p, double a, double b);

    // Binomial(n, p): P(X <= x) and P(X > x). x and n must be whole numbers (x may also be
    // -inf or +inf), n >= 0, 0 <= p <= 1; otherwise flag 1. x < 0 gives 0 and x >= n gives 1
    // (upper: 1 and 0).
    static double CdfBin(double x, double n, double p, int& flag);
    static double UpperBin(double x, double n, double p, int& flag);

    // Hypergeometric: the count X of marked items among colTotal drawn without replacement from
    // N items of which rowTotal are marked (R: phyper(x, rowTotal, N - rowTotal, colTotal)).
    // x, N, rowTotal and colTotal must be whole numbers (x may be infinite) with
    // 0 <= rowTotal <= N and 0 <= colTotal <= N; otherwise flag 1. N above 2^30 - 1 cannot be
    // handled: flag 3. x below the support gives 0, at or above its top 1 (upper: 1 and 0).
    static double CDFHyper(double x, double N, double rowTotal, double colTotal, int& flag);
    static double UpperHyper(double x, double N, double rowTotal, double colTotal, int& flag);

    // Poisson with mean > 0: P(X <= floor(x)) and P(X > floor(x)). x < 0 gives 0 (upper 1),
    // x = +inf gives 1 (upper 0); NaN x or a mean not finite and positive gives NaN.
    static double CdfPoisson(double x, double mean);
    static double UpperPoisson(double x, double mean);

    // ln |Gamma(x)|. Poles (0, -1, -2, ...) and +inf give +inf; NaN gives NaN.
    static double LogGamma(double x);
};
