/*
 * Sums the first cell's hypergeometric probabilities over every value the margins allow.
 */
#include "stattests/FisherExact.h"

#include <algorithm>
#include <boost/math/distributions/hypergeometric.hpp>
#include <cmath>

#include "algcore/MCMV.h"

double FisherExactTwoSided(double a, double b, double c, double d)
{
    const double n = a + b + c + d;
    // The negated test also returns missing for a NaN total.
    if (!(n > 0.0))
        return MCMV::Missing();
    // X = the first cell: draws of the first column's size from n with the first row's size marked.
    const auto rowTotal = static_cast<unsigned>(a + b);
    const auto columnTotal = static_cast<unsigned>(a + c);
    const boost::math::hypergeometric_distribution<double> distribution(rowTotal, columnTotal,
                                                                        static_cast<unsigned>(n));
    const double observed = boost::math::pdf(distribution, static_cast<unsigned>(a));
    // The first cell is at least row + column - n: a=3, b=2, c=4, d=1 give n=10, row 5, column 7,
    // so 2 to 5.
    const unsigned low = static_cast<unsigned>(std::max(0.0, a + b + a + c - n));
    const unsigned high = std::min(rowTotal, columnTotal);
    double p = 0.0;
    for (unsigned x = low; x <= high; ++x) {
        const double probability = boost::math::pdf(distribution, x);
        // The allowance makes tables as likely as the observed one, but for rounding, count.
        if (probability <= observed * (1.0 + 1e-7))
            p += probability;
    }
    // Rounding in the sum can push it just above 1.
    return std::min(1.0, p);
}
