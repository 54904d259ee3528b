/*
 * Checks MCPower's numeric helpers against tables of inputs: Exponent's result code together with
 * the range its output falls in, AlmostEqual in both argument orders, and IsEvenInteger on signed
 * zeros, huge values, infinities and NaN.
 */
#include "algcore/MCPower.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MCPower::gMachineEpsilon;

TEST(PowerTest, ExponentCodes)
{
    struct Case {
        double x;
        int code;
        double out;  // NaN: only the code and range checks below apply
    };
    const std::vector<Case> cases = {
        {0.0, 0, 1.0},
        {1.0, 0, std::exp(1.0)},
        {-708.39, 0, kNaN},      // just above ln(DBL_MIN) = -708.3964
        {709.78, 0, kNaN},       // just below ln(DBL_MAX) = 709.7827
        {-708.40, 1, kNaN},      // subnormal
        {-745.0, 1, kNaN},       // smallest subnormal range
        {-800.0, 1, 0.0},        // underflows to 0
        {-kInf, 1, 0.0},
        {709.79, 2, kInf},
        {kInf, 2, kInf},
        {kNaN, 2, kNaN},
    };
    for (const auto& c : cases) {
        // Preset to -1, outside every range checked below, so an output left untouched fails the
        // checks.
        double out = -1.0;
        EXPECT_EQ(MCPower::Exponent(c.x, out), c.code) << "x = " << c.x;
        if (!std::isnan(c.out)) {
            EXPECT_EQ(out, c.out) << "x = " << c.x;
        }
        // Code 0 means a normal finite result and code 1 a result below DBL_MIN down to 0; the
        // cases near ln(DBL_MIN) and ln(DBL_MAX) test those boundaries.
        if (c.code == 0) {
            EXPECT_TRUE(out >= DBL_MIN && std::isfinite(out)) << "x = " << c.x;
        }
        if (c.code == 1) {
            EXPECT_TRUE(out >= 0.0 && out < DBL_MIN) << "x = " << c.x;
        }
    }
    // NaN never compares equal, so the NaN output is checked apart from the table.
    double out = 0.0;
    MCPower::Exponent(kNaN, out);
    EXPECT_TRUE(std::isnan(out));
}

TEST(PowerTest, AlmostEqual)
{
    struct Case {
        double a, b, eps;
        bool equal;
    };
    const std::vector<Case> cases = {
        {1.0, 1.0 + kEps, kEps, true},
        {1.0, 1.0 + 4 * kEps, kEps, false},
        {3.0, 3.0000000001, 1e-9, true},
        {3.0, 3.00000001, 1e-9, false},
        {-5.0, -5.0 * (1 + kEps), kEps, true},
        {-5.0, 5.0, kEps, false},
        {0.0, 0.0, kEps, true},
        {-0.0, 0.0, kEps, true},
        {1e-300, 0.0, kEps, false},
        {1e300, 1e300 * (1 + kEps), kEps, true},
        {kInf, kInf, kEps, true},
        {kInf, 1e308, kEps, false},
        {kInf, -kInf, kEps, false},
        {kNaN, kNaN, kEps, false},
        {kNaN, 1.0, 1.0, false},
    };
    for (const auto& c : cases) {
        // Each pair is checked both ways, so AlmostEqual must be symmetric; NaN is never equal,
        // even to itself, and infinities are equal only to the same infinity.
        EXPECT_EQ(MCPower::AlmostEqual(c.a, c.b, c.eps), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(MCPower::AlmostEqual(c.b, c.a, c.eps), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(PowerTest, IsEvenInteger)
{
    struct Case {
        double x;
        bool even;
    };
    // 9007199254740991 is 2^53 - 1 and odd, 1e300 is an integer and even, and 1e-300 is not an
    // integer.
    const std::vector<Case> cases = {
        {0.0, true},  {-0.0, true},  {2.0, true},   {-4.0, true},   {1e300, true},
        {3.0, false}, {-1.0, false}, {2.5, false},  {1e-300, false}, {9007199254740991.0, false},
        {kInf, false}, {-kInf, false}, {kNaN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPower::IsEvenInteger(c.x), c.even) << c.x;
}

}  // namespace
