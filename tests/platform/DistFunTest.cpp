// MCDistFun against R, evaluated live: one generated R script prints every reference value.
//
// Tolerance: 1e-12 relative. Both sides are double-precision implementations of the same
// functions (R's nmath and Boost.Math), each accurate to a few ulps, so 1e-12 leaves room for
// differences in algorithm while catching any wrong parameterisation or lost tail digits. The
// deep-tail cases (values down to 1e-300) are held to the same relative bound: upper tails are
// computed directly, not as 1 - cdf. Where the true value is 0 or sits next to a root (relative
// error meaningless) a case carries an absolute bound instead.
#include "algcore/MCDistFun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Scaled by |R value| in Matches; a case's absTol takes over only where it is larger.
constexpr double kRelTol = 1e-12;
// Marks a flagged discrete result and an expected NaN; it is always tested with std::isnan, since
// NaN equals nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// rExpr is pasted verbatim into the R script, so it must be a complete R expression, and ours
// computes the same quantity here. The default absTol of 0 leaves only the relative bound.
struct RCase {
    const char* rExpr;
    std::function<double()> ours;
    double absTol = 0.0;
};

// Discrete results count only with flag 0.
template <class Fn, class... Args>
double Ok(Fn fn, Args... args)
{
    // The flag starts at -1, so the function must write it for the value to count. Any flag other
    // than kFlagOk turns the result into NaN, which Matches accepts only when R also printed NaN.
    int flag = -1;
    const double value = fn(args..., flag);
    return flag == MCDistFun::kFlagOk ? value : kNaN;
}
// These wrappers let the discrete functions, which report through a flag, sit in the same table as
// the continuous ones.
double Bin(double x, double n, double p) { return Ok(&MCDistFun::CdfBin, x, n, p); }
double UBin(double x, double n, double p) { return Ok(&MCDistFun::UpperBin, x, n, p); }
// The arguments are x, population N, row total r and column total c. R's phyper takes x, m, n, k
// with m = r, n = N - r and k = c, so phyper(2, 8, 12, 10) becomes Hyp(2, 20, 8, 10).
double Hyp(double x, double N, double r, double c) { return Ok(&MCDistFun::CDFHyper, x, N, r, c); }
double UHyp(double x, double N, double r, double c) { return Ok(&MCDistFun::UpperHyper, x, N, r, c); }

using D = MCDistFun;

const std::vector<RCase>& Cases()
{
    // Order matters: RunR returns R's values in this order, and the test pairs them by index. The
    // cases with absTol 1e-15, qnorm(0.5), lgamma(1) and lgamma(2), have a true value of 0. Two
    // ppois cases pass 3.7 where R gets 3, so CdfPoisson and UpperPoisson must treat a fractional
    // count as its floor.
    static const std::vector<RCase> cases = {
        {"pnorm(-30)", [] { return D::CdfStdNorm(-30); }},
        {"pnorm(-37)", [] { return D::CdfStdNorm(-37); }},
        {"pnorm(-10)", [] { return D::CdfStdNorm(-10); }},
        {"pnorm(-4.9)", [] { return D::CdfStdNorm(-4.9); }},
        {"pnorm(-1.96)", [] { return D::CdfStdNorm(-1.96); }},
        {"pnorm(0)", [] { return D::CdfStdNorm(0); }},
        {"pnorm(0.5)", [] { return D::CdfStdNorm(0.5); }},
        {"pnorm(8)", [] { return D::CdfStdNorm(8); }},
        {"pnorm(30, lower.tail=FALSE)", [] { return D::UpperStdNorm(30); }},
        {"pnorm(37, lower.tail=FALSE)", [] { return D::UpperStdNorm(37); }},
        {"pnorm(1.96, lower.tail=FALSE)", [] { return D::UpperStdNorm(1.96); }},
        {"pnorm(5.5, lower.tail=FALSE)", [] { return D::UpperStdNorm(5.5); }},
        {"pnorm(-3, lower.tail=FALSE)", [] { return D::UpperStdNorm(-3); }},
        {"pnorm(5, 2, 3)", [] { return D::CdfNorm(5, 2, 3); }},
        {"pnorm(-100, 0, 2.5)", [] { return D::CdfNorm(-100, 0, 2.5); }},
        {"pnorm(1000.002, 1000, 1e-3)", [] { return D::CdfNorm(1000.002, 1000, 1e-3); }},
        {"pnorm(40, 4, 1.5, lower.tail=FALSE)", [] { return D::UpperNorm(40, 4, 1.5); }},
        {"pnorm(-1, 2, 3, lower.tail=FALSE)", [] { return D::UpperNorm(-1, 2, 3); }},

        {"qnorm(1e-300)", [] { return D::IdfStdNorm(1e-300); }},
        {"qnorm(1e-10)", [] { return D::IdfStdNorm(1e-10); }},
        {"qnorm(0.025)", [] { return D::IdfStdNorm(0.025); }},
        {"qnorm(0.3)", [] { return D::IdfStdNorm(0.3); }},
        {"qnorm(0.5)", [] { return D::IdfStdNorm(0.5); }, 1e-15},
        {"qnorm(0.975)", [] { return D::IdfStdNorm(0.975); }},
        {"qnorm(0.999999999)", [] { return D::IdfStdNorm(0.999999999); }},
        {"qnorm(0)", [] { return D::IdfStdNorm(0); }},
        {"qnorm(1)", [] { return D::IdfStdNorm(1); }},
        {"qnorm(0.975, 10, 2)", [] { return D::IdfNorm(0.975, 10, 2); }},
        {"qnorm(1e-5, -3, 0.5)", [] { return D::IdfNorm(1e-5, -3, 0.5); }},

        {"pchisq(10, 2)", [] { return D::CdfChi(10, 2); }},
        {"pchisq(0.9, 1)", [] { return D::CdfChi(0.9, 1); }},
        {"pchisq(1e-5, 3)", [] { return D::CdfChi(1e-5, 3); }},
        {"pchisq(1e-40, 1)", [] { return D::CdfChi(1e-40, 1); }},
        {"pchisq(50, 40)", [] { return D::CdfChi(50, 40); }},
        {"pchisq(2.5, 3.5)", [] { return D::CdfChi(2.5, 3.5); }},
        {"pchisq(2000, 3, lower.tail=FALSE)", [] { return D::UpperChi(2000, 3); }},
        {"pchisq(1300, 3, lower.tail=FALSE)", [] { return D::UpperChi(1300, 3); }},
        {"pchisq(1400, 1, lower.tail=FALSE)", [] { return D::UpperChi(1400, 1); }},
        {"pchisq(10, 2, lower.tail=FALSE)", [] { return D::UpperChi(10, 2); }},
        {"pchisq(0.9, 1, lower.tail=FALSE)", [] { return D::UpperChi(0.9, 1); }},
        {"pchisq(1e-6, 5, lower.tail=FALSE)", [] { return D::UpperChi(1e-6, 5); }},
        {"pchisq(900, 600, lower.tail=FALSE)", [] { return D::UpperChi(900, 600); }},

        {"qchisq(0.95, 1)", [] { return D::IdfChi(0.95, 1); }},
        {"qchisq(0.05, 10)", [] { return D::IdfChi(0.05, 10); }},
        {"qchisq(1e-10, 2)", [] { return D::IdfChi(1e-10, 2); }},
        {"qchisq(0.999999, 100)", [] { return D::IdfChi(0.999999, 100); }},
        {"qchisq(0.5, 0.5)", [] { return D::IdfChi(0.5, 0.5); }},

        {"qf(0.975, 2, 10)", [] { return D::IdfF(0.975, 2, 10); }},
        {"qf(0.025, 6, 4)", [] { return D::IdfF(0.025, 6, 4); }},
        {"qf(0.5, 1, 1)", [] { return D::IdfF(0.5, 1, 1); }},
        {"qf(0.05, 40, 22)", [] { return D::IdfF(0.05, 40, 22); }},
        {"qf(0.999, 50, 2)", [] { return D::IdfF(0.999, 50, 2); }},

        {"qbeta(0.025, 3.5, 7.5)", [] { return D::IdfBeta(0.025, 3.5, 7.5); }},
        {"qbeta(0.975, 0.5, 10.5)", [] { return D::IdfBeta(0.975, 0.5, 10.5); }},
        {"qbeta(1e-10, 0.5, 0.5)", [] { return D::IdfBeta(1e-10, 0.5, 0.5); }},
        {"qbeta(0.5, 100.5, 200.5)", [] { return D::IdfBeta(0.5, 100.5, 200.5); }},
        {"qbeta(0.999, 20.5, 0.5)", [] { return D::IdfBeta(0.999, 20.5, 0.5); }},

        {"pbinom(2, 3, 0.5)", [] { return Bin(2, 3, 0.5); }},
        {"pbinom(3, 10, 0.5)", [] { return Bin(3, 10, 0.5); }},
        {"pbinom(0, 25, 0.9)", [] { return Bin(0, 25, 0.9); }},
        {"pbinom(40, 100, 0.3)", [] { return Bin(40, 100, 0.3); }},
        {"pbinom(5, 1000, 0.5)", [] { return Bin(5, 1000, 0.5); }},
        {"pbinom(-1, 10, 0.5)", [] { return Bin(-1, 10, 0.5); }},
        {"pbinom(10, 10, 0.3)", [] { return Bin(10, 10, 0.3); }},
        {"pbinom(0, 0, 0.5)", [] { return Bin(0, 0, 0.5); }},
        {"pbinom(3, 10, 0)", [] { return Bin(3, 10, 0); }},
        {"pbinom(3, 10, 1)", [] { return Bin(3, 10, 1); }},
        {"pbinom(24, 25, 0.1, lower.tail=FALSE)", [] { return UBin(24, 25, 0.1); }},
        {"pbinom(990, 1000, 0.5, lower.tail=FALSE)", [] { return UBin(990, 1000, 0.5); }},
        {"pbinom(3, 10, 0.5, lower.tail=FALSE)", [] { return UBin(3, 10, 0.5); }},
        {"pbinom(-1, 10, 0.5, lower.tail=FALSE)", [] { return UBin(-1, 10, 0.5); }},

        {"phyper(2, 8, 12, 10)", [] { return Hyp(2, 20, 8, 10); }},
        {"phyper(0, 15, 15, 15)", [] { return Hyp(0, 30, 15, 15); }},
        {"phyper(5, 10, 20, 12)", [] { return Hyp(5, 30, 10, 12); }},
        {"phyper(4, 15, 5, 10)", [] { return Hyp(4, 20, 15, 10); }},
        {"phyper(10, 15, 5, 10)", [] { return Hyp(10, 20, 15, 10); }},
        {"phyper(100, 300, 700, 400)", [] { return Hyp(100, 1000, 300, 400); }},
        {"phyper(60, 300, 700, 400)", [] { return Hyp(60, 1000, 300, 400); }},
        {"phyper(14, 15, 15, 15, lower.tail=FALSE)", [] { return UHyp(14, 30, 15, 15); }},
        {"phyper(5, 10, 20, 12, lower.tail=FALSE)", [] { return UHyp(5, 30, 10, 12); }},
        {"phyper(190, 300, 700, 400, lower.tail=FALSE)", [] { return UHyp(190, 1000, 300, 400); }},

        {"ppois(3, 2.5)", [] { return D::CdfPoisson(3.7, 2.5); }},
        {"ppois(0, 1e-3)", [] { return D::CdfPoisson(0, 1e-3); }},
        {"ppois(100, 50)", [] { return D::CdfPoisson(100, 50); }},
        {"ppois(10, 100)", [] { return D::CdfPoisson(10, 100); }},
        {"ppois(-0.5, 2)", [] { return D::CdfPoisson(-0.5, 2); }},
        {"ppois(300, 100, lower.tail=FALSE)", [] { return D::UpperPoisson(300, 100); }},
        {"ppois(3, 2.5, lower.tail=FALSE)", [] { return D::UpperPoisson(3.7, 2.5); }},
        {"ppois(0, 1e-3, lower.tail=FALSE)", [] { return D::UpperPoisson(0, 1e-3); }},
        {"ppois(-1, 2, lower.tail=FALSE)", [] { return D::UpperPoisson(-1, 2); }},

        {"lgamma(0.5)", [] { return D::LogGamma(0.5); }},
        {"lgamma(1)", [] { return D::LogGamma(1); }, 1e-15},
        {"lgamma(2)", [] { return D::LogGamma(2); }, 1e-15},
        {"lgamma(10.5)", [] { return D::LogGamma(10.5); }},
        {"lgamma(1e6)", [] { return D::LogGamma(1e6); }},
        {"lgamma(1e-8)", [] { return D::LogGamma(1e-8); }},
        {"lgamma(-2.5)", [] { return D::LogGamma(-2.5); }},
        {"lgamma(171.6)", [] { return D::LogGamma(171.6); }},
        {"lgamma(1e100)", [] { return D::LogGamma(1e100); }},
    };
    // Built once, on the first call, and handed out by reference, so both the R script and the
    // comparison loop see the same list.
    return cases;
}

// Runs one R script printing "V <value>" per case; empty when R cannot be run.
std::vector<double> RunR(const std::vector<RCase>& cases)
{
    // Rscript is probed through the shell; any nonzero exit, including a shell that cannot find
    // it, gives an empty result and the caller skips.
    if (std::system("Rscript --version > /dev/null 2>&1") != 0)
        return {};
    // The process id in the file name keeps parallel test processes from sharing a script file.
    const auto script = std::filesystem::temp_directory_path() /
                        ("npar_distfun_" + std::to_string(::getpid()) + ".R");
    {
        // The inner scope closes and flushes the file before Rscript starts on it.
        std::ofstream out(script);
        // Each case prints one "V <value>" line. %.17g keeps enough digits for a double to
        // round-trip, and suppressWarnings keeps warnings, such as those for NaN results, off the
        // output.
        for (const auto& c : cases)
            out << "cat('V', sprintf('%.17g', suppressWarnings(" << c.rExpr << ")), '\\n')\n";
    }
    std::vector<double> values;
    // stderr is merged in, but only lines starting with "V " are parsed, so R messages are
    // dropped. A case that errors prints no V line and shifts every later value, which the size
    // check in the test catches. strtod reads R's NaN, Inf and -Inf spellings because it accepts
    // them in any case.
    if (FILE* pipe = ::popen(("Rscript --vanilla '" + script.string() + "' 2>&1").c_str(), "r")) {
        // 256 bytes is far more than a V line with 17 significant digits needs.
        char line[256];
        while (std::fgets(line, sizeof line, pipe))
            if (line[0] == 'V' && line[1] == ' ')
                values.push_back(std::strtod(line + 2, nullptr));
        ::pclose(pipe);
    }
    // The script is removed even when R could not run it.
    std::filesystem::remove(script);
    return values;
}

// A NaN reference needs a NaN result, and an infinite one needs the same infinity. Otherwise the
// bound is the larger of kRelTol * |ref| and absTol. For qnorm(0.5), R prints 0, so the relative
// bound is 0 and only the 1e-15 absolute bound lets a result through.
bool Matches(double ours, double ref, double absTol)
{
    if (std::isnan(ref) || std::isinf(ref))
        return std::isnan(ref) ? std::isnan(ours) : ours == ref;
    return std::fabs(ours - ref) <= std::max(kRelTol * std::fabs(ref), absTol);
}

TEST(DistFunTest, AgreesWithR)
{
    const auto& cases = Cases();
    const std::vector<double> ref = RunR(cases);
    // An empty vector means Rscript was not found or printed no V line; either way the test is
    // skipped rather than failed.
    if (ref.empty())
        GTEST_SKIP() << "Rscript is not available: the comparison with R is skipped";
    // Stops before pairing by index, since one missing line would give every later case the wrong
    // reference.
    ASSERT_EQ(ref.size(), cases.size()) << "R printed an unexpected number of values";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double ours = cases[i].ours();
        // Where ref is 0 the printed relative difference is inf or NaN; only Matches decides pass
        // or fail.
        EXPECT_TRUE(Matches(ours, ref[i], cases[i].absTol))
            << cases[i].rExpr << ": ours " << ours << ", R " << ref[i]
            << ", relative difference " << std::fabs(ours - ref[i]) / std::fabs(ref[i]);
    }
}

// Documented results for arguments outside the domains; none may throw.
TEST(DistFunTest, EdgeArguments)
{
    // An expected NaN accepts any NaN; every other expected value, infinities included, must match
    // exactly.
    struct Edge {
        const char* what;
        std::function<double()> call;
        double expected;
    };
    // A positive subnormal sd of 1e-320 must still count as valid, unlike 0. Probabilities 0 and 1
    // map to the ends of the support: 0 and inf for chi-square and F, 0 and 1 for beta. LogGamma
    // gives inf at non-positive integers.
    const std::vector<Edge> edges = {
        {"CdfStdNorm(NaN)", [] { return D::CdfStdNorm(kNaN); }, kNaN},
        {"CdfStdNorm(-inf)", [] { return D::CdfStdNorm(-kInf); }, 0.0},
        {"CdfStdNorm(inf)", [] { return D::CdfStdNorm(kInf); }, 1.0},
        {"CdfNorm sd tiny", [] { return D::CdfNorm(1, 0, 1e-320); }, 1.0},
        {"UpperStdNorm(-inf)", [] { return D::UpperStdNorm(-kInf); }, 1.0},
        {"UpperStdNorm(inf)", [] { return D::UpperStdNorm(kInf); }, 0.0},
        {"CdfNorm sd 0", [] { return D::CdfNorm(1, 0, 0); }, kNaN},
        {"CdfNorm sd < 0", [] { return D::CdfNorm(1, 0, -1); }, kNaN},
        {"UpperNorm mean inf", [] { return D::UpperNorm(1, kInf, 1); }, kNaN},
        {"IdfStdNorm(-0.1)", [] { return D::IdfStdNorm(-0.1); }, kNaN},
        {"IdfStdNorm(1.5)", [] { return D::IdfStdNorm(1.5); }, kNaN},
        {"IdfStdNorm(NaN)", [] { return D::IdfStdNorm(kNaN); }, kNaN},
        {"IdfNorm sd 0", [] { return D::IdfNorm(0.5, 0, 0); }, kNaN},
        {"CdfChi x < 0", [] { return D::CdfChi(-1, 2); }, 0.0},
        {"UpperChi x < 0", [] { return D::UpperChi(-1, 2); }, 1.0},
        {"CdfChi x inf", [] { return D::CdfChi(kInf, 2); }, 1.0},
        {"UpperChi x inf", [] { return D::UpperChi(kInf, 2); }, 0.0},
        {"CdfChi df 0", [] { return D::CdfChi(1, 0); }, kNaN},
        {"UpperChi df < 0", [] { return D::UpperChi(1, -2); }, kNaN},
        {"CdfChi x NaN", [] { return D::CdfChi(kNaN, 2); }, kNaN},
        {"IdfChi p 0", [] { return D::IdfChi(0, 3); }, 0.0},
        {"IdfChi p 1", [] { return D::IdfChi(1, 3); }, kInf},
        {"IdfChi df 0", [] { return D::IdfChi(0.5, 0); }, kNaN},
        {"IdfChi p 2", [] { return D::IdfChi(2, 3); }, kNaN},
        {"IdfF p 0", [] { return D::IdfF(0, 2, 3); }, 0.0},
        {"IdfF p 1", [] { return D::IdfF(1, 2, 3); }, kInf},
        {"IdfF df1 < 0", [] { return D::IdfF(0.5, -1, 3); }, kNaN},
        {"IdfF df2 inf", [] { return D::IdfF(0.5, 1, kInf); }, kNaN},
        {"IdfBeta p 0", [] { return D::IdfBeta(0, 2, 3); }, 0.0},
        {"IdfBeta p 1", [] { return D::IdfBeta(1, 2, 3); }, 1.0},
        {"IdfBeta a 0", [] { return D::IdfBeta(0.5, 0, 3); }, kNaN},
        {"IdfBeta p < 0", [] { return D::IdfBeta(-1e-9, 2, 3); }, kNaN},
        {"CdfPoisson x inf", [] { return D::CdfPoisson(kInf, 2); }, 1.0},
        {"UpperPoisson x inf", [] { return D::UpperPoisson(kInf, 2); }, 0.0},
        {"CdfPoisson mean 0", [] { return D::CdfPoisson(3, 0); }, kNaN},
        {"UpperPoisson x NaN", [] { return D::UpperPoisson(kNaN, 2); }, kNaN},
        {"LogGamma(0)", [] { return D::LogGamma(0); }, kInf},
        {"LogGamma(-3)", [] { return D::LogGamma(-3); }, kInf},
        {"LogGamma(NaN)", [] { return D::LogGamma(kNaN); }, kNaN},
    };
    for (const auto& e : edges) {
        // If the call throws, EXPECT_NO_THROW records it and got keeps 0 for the check below.
        double got = 0.0;
        EXPECT_NO_THROW(got = e.call()) << e.what;
        if (std::isnan(e.expected)) {
            EXPECT_TRUE(std::isnan(got)) << e.what << " gave " << got;
        } else {
            EXPECT_EQ(got, e.expected) << e.what;
        }
    }
}

// Bad or unmanageable arguments of the discrete functions set the flag and return NaN.
TEST(DistFunTest, DiscreteFlags)
{
    using Fn = double (*)(double, double, double, double, int&);
    // Both tables share Fn, a five-argument signature. The binomial lambdas ignore the fourth
    // argument, and because they capture nothing they convert to plain function pointers.
    const Fn hyper[] = {&D::CDFHyper, &D::UpperHyper};
    const Fn binom[] = {
        [](double x, double n, double p, double, int& f) { return D::CdfBin(x, n, p, f); },
        [](double x, double n, double p, double, int& f) { return D::UpperBin(x, n, p, f); }};
    // For hypergeometric cases a, b, c and d are x, N, row and col; for binomial cases they are x,
    // n, p and an unused 0. flag is the value expected: 0 when accepted, 1 for a rejected
    // argument, 3 in the N-too-large case.
    struct FlagCase {
        const char* what;
        double a, b, c, d;
        int flag;
    };
    const std::vector<FlagCase> binCases = {
        {"x not whole", 2.5, 10, 0.5, 0, 1}, {"x NaN", kNaN, 10, 0.5, 0, 1},
        {"n not whole", 2, 10.5, 0.5, 0, 1}, {"n < 0", 2, -3, 0.5, 0, 1},
        {"n inf", 2, kInf, 0.5, 0, 1},        {"p < 0", 2, 10, -0.1, 0, 1},
        {"p > 1", 2, 10, 1.1, 0, 1},          {"p NaN", 2, 10, kNaN, 0, 1},
        {"x -inf ok", -kInf, 10, 0.5, 0, 0},  {"valid", 2, 10, 0.5, 0, 0},
    };
    const std::vector<FlagCase> hyperCases = {
        {"x not whole", 2.5, 20, 8, 10, 1},   {"x NaN", kNaN, 20, 8, 10, 1},
        {"N not whole", 2, 20.5, 8, 10, 1},   {"N < 0", 2, -20, 8, 10, 1},
        {"row > N", 2, 20, 21, 10, 1},        {"col > N", 2, 20, 8, 21, 1},
        {"row < 0", 2, 20, -1, 10, 1},        {"col NaN", 2, 20, 8, kNaN, 1},
        {"N too large", 2, 1e10, 8, 10, 3},   {"x +inf ok", kInf, 20, 8, 10, 0},
        {"valid", 2, 20, 8, 10, 0},
    };
    auto run = [](const Fn* fns, const std::vector<FlagCase>& cases) {
        // Each case goes through both the lower (side 0) and the upper (side 1) function, and both
        // must set the same flag.
        for (int side = 0; side < 2; ++side)
            for (const auto& c : cases) {
                // The flag starts at 7, a value no case expects, so a function that never writes
                // the flag fails even on valid input.
                int flag = 7;
                double v = 0.0;
                EXPECT_NO_THROW(v = fns[side](c.a, c.b, c.c, c.d, flag)) << c.what;
                EXPECT_EQ(flag, c.flag) << c.what << " side " << side;
                // The value must be NaN exactly when the flag is nonzero.
                EXPECT_EQ(std::isnan(v), c.flag != 0) << c.what << " side " << side << " value " << v;
            }
    };
    run(binom, binCases);
    run(hyper, hyperCases);
}

// Fisher's exact test takes point probabilities as differences of CDFHyper; the two tails and
// the point masses must fit together over the whole support.
TEST(DistFunTest, HyperTailsPartitionTheSupport)
{
    // With N = 30, row = 11 and col = 13, x can run from 0 (since 11 + 13 - 30 is negative) up to
    // 11, the smaller margin, so the loop covers the whole support.
    const double N = 30, row = 11, col = 13;
    double total = 0.0;
    for (double x = 0; x <= 11; ++x) {
        int f1 = -1, f2 = -1, f3 = -1;
        const double cdf = D::CDFHyper(x, N, row, col, f1);
        // At x = 0 this asks for x = -1, below the support, and the zero flag sum below means that
        // call must not be flagged.
        const double below = D::CDFHyper(x - 1, N, row, col, f2);
        const double upper = D::UpperHyper(x, N, row, col, f3);
        ASSERT_EQ(f1 + f2 + f3, 0);
        // A sum of 1 shows that UpperHyper(x) is the probability strictly above x, leaving out x
        // itself.
        EXPECT_NEAR(cdf + upper, 1.0, 1e-15) << x;
        // cdf - below is the point mass at x. The sum telescopes to CDFHyper(11) - CDFHyper(-1),
        // so it checks that the CDF starts at 0 and reaches 1, within 1e-14 of accumulated
        // rounding.
        total += cdf - below;
    }
    EXPECT_NEAR(total, 1.0, 1e-14);
}

}  // namespace
