/*
 * Builds the exact null counts of U in one array by repeated polynomial multiply-and-divide steps,
 * then adds up its two tails; each significance call rebuilds the whole array.
 */
#include "stattests/MannWhitneyExact.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mann_whitney {

std::vector<double> ArrangementCounts(int64_t m, int64_t n)
{
    const int64_t a = std::min(m, n);
    const int64_t b = std::max(m, n);
    std::vector<double> f(static_cast<std::size_t>(a * b + 1), 0.0);
    f[0] = 1.0;
    int64_t degree = 0;
    // For m = n = 2 the array goes [1,0,0,-1,0], [1,1,1,0,0], [1,1,1,0,-1], [1,1,2,1,1], which
    // sums to C(4, 2) = 6.
    for (int64_t i = 1; i <= a; ++i) {
        // times (1 - q^(b+i)): the degree grows by b + i
        const int64_t shift = b + i;
        // Runs downward so each f[j - shift] read still holds the previous product; terms above a
        // b are dropped, which is harmless because no lower coefficient depends on them.
        for (int64_t j = std::min<int64_t>(degree + shift, a * b); j >= shift; --j)
            f[static_cast<std::size_t>(j)] -= f[static_cast<std::size_t>(j - shift)];
        degree += shift;
        // divided by (1 - q^i): the quotient's coefficients are running sums with step i
        for (int64_t j = i; j <= a * b; ++j)
            f[static_cast<std::size_t>(j)] += f[static_cast<std::size_t>(j - i)];
        degree -= i;
    }
    return f;
}

double ExactTwoSidedSig(int64_t m, int64_t n, double u)
{
    const std::vector<double> f = ArrangementCounts(m, n);
    const double total = std::accumulate(f.begin(), f.end(), 0.0);
    const auto top = static_cast<double>(f.size() - 1);
    // An integer u puts f[u] in both tails, while u = 1.5 splits them at 1 and 2; a u outside 0 ..
    // a b empties one tail, which then gives 0.
    const double low = std::clamp(std::floor(u), -1.0, top);
    const double high = std::clamp(std::ceil(u), 0.0, top + 1.0);
    double lower = 0.0;
    for (double k = 0; k <= low; ++k) lower += f[static_cast<std::size_t>(k)];
    double upper = 0.0;
    for (double k = high; k <= top; ++k) upper += f[static_cast<std::size_t>(k)];
    return std::min(1.0, 2.0 * std::min(lower, upper) / total);
}

}  // namespace mann_whitney
