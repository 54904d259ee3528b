// Counting the differences at or below a value, and listing those in a bracket.
#include <algorithm>
#include <limits>

#include "stattests/ShiftDifferences.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// fl(x - b) falls as b grows, so the b with x - b > v are a prefix: from j, four at a time, the
// number of them that pass is how far the prefix reaches (the +inf past the last b stops it).
inline std::size_t PastAbove(const double* b, std::size_t j, double x, double v)
{
    for (;;) {
        const std::size_t step = static_cast<std::size_t>(x - b[j] > v) + static_cast<std::size_t>(x - b[j + 1] > v) +
                                 static_cast<std::size_t>(x - b[j + 2] > v) + static_cast<std::size_t>(x - b[j + 3] > v);
        j += step;
        if (step < 4) [[likely]]
            return j;
    }
}

// One walk over a part of the rows: its pointer into b and what it has found.
struct Walk {
    std::size_t j = 0;
    double count = 0.0;
    double below = -kInf;
    double above = kInf;
};

}  // namespace

CountNearValue ShiftDifferences::CountNear(double v) const { return Locate(v, nullptr, nullptr, nullptr); }

double ShiftDifferences::CountAtMost(double v) const { return Locate(v, nullptr, nullptr, nullptr).count; }

CountNearValue ShiftDifferences::Locate(double v, const uint32_t* from, const uint32_t* to, uint32_t* cut) const
{
    return interleaved ? LocateInterleaved(v, from, cut) : LocateInOrder(v, from, to, cut);
}

// fl(a - b) falls as b grows and rises with a, so for ascending a the b with a - b <= v form a
// suffix of b that only shrinks: one pointer serves every row, and a row's range, when given,
// only bounds it. The nearest differences come with the pointer: for row x, x - b[j] is its
// largest at or below v and x - b[j - 1] its smallest above. Rows past the last with a member at
// or below v only have larger differences above v. On equal candidates the first row's is kept.
CountNearValue ShiftDifferences::LocateInOrder(double v, const uint32_t* from, const uint32_t* to, uint32_t* cut) const
{
    CountNearValue near;
    const double* b = B();
    const std::size_t n = Columns();
    const std::size_t rows = Rows();
    std::size_t j = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const double x = aValues[i];
        if (from != nullptr) j = std::max<std::size_t>(j, from[i]);
        const std::size_t end = to != nullptr ? to[i] : n;
        while (j < end && x - b[j] > v) ++j;
        if (cut != nullptr) cut[i] = static_cast<uint32_t>(j);
        if (j > 0) {
            const double above = x - b[j - 1];
            if (!near.hasAbove || above < near.above) near.above = above;
            near.hasAbove = true;
        }
        if (j == n) {
            if (cut != nullptr) std::fill(cut + i, cut + rows, static_cast<uint32_t>(n));
            break;
        }
        const double below = x - b[j];
        if (!near.hasBelow || below > near.below) near.below = below;
        near.hasBelow = true;
        near.count += aWeights[i] * suffixWeight[j];
    }
    return near;
}

// The walk above split into four over consecutive parts of the rows, taken a row of each in turn
// so that their chains of loads overlap; a part's pointer starts at its first row's cut (from its
// range, or a binary search). The -inf before b and the +inf past it stand for "no difference
// above" and "none at or below", so no row needs a branch. The rows' ranges' ends are not needed:
// a bracket (low, high] holding v has every row's cut at v within them. The parts' results are
// joined in row order, equal candidates keeping the first row's, and their counts, whole numbers
// below 2^53, are exact in any order.
CountNearValue ShiftDifferences::LocateInterleaved(double v, const uint32_t* from, uint32_t* cut) const
{
    constexpr std::size_t kWalks = 4;
    const double* b = B();
    const double* x = aValues.data();
    const double* w = aWeights.data();
    const double* suffix = suffixWeight.data();
    const std::size_t rows = Rows();
    const std::size_t part = rows / kWalks;
    Walk walks[kWalks];
    for (std::size_t k = 0; k < kWalks; ++k) {
        const std::size_t row = k * part;
        if (from != nullptr) {
            walks[k].j = from[row];
        } else {
            const double* first = std::partition_point(b, b + Columns(), [&](double y) { return x[row] - y > v; });
            walks[k].j = static_cast<std::size_t>(first - b);
        }
    }
    const auto step = [&](std::size_t i, Walk& walk) __attribute__((always_inline)) {
        const std::size_t j = PastAbove(b, walk.j, x[i], v);
        walk.j = j;
        if (cut != nullptr) cut[i] = static_cast<uint32_t>(j);
        const double above = x[i] - b[j - 1];
        walk.above = above < walk.above ? above : walk.above;
        const double below = x[i] - b[j];
        walk.below = below > walk.below ? below : walk.below;
        walk.count += w[i] * suffix[j];
    };
    Walk& w0 = walks[0];
    Walk& w1 = walks[1];
    Walk& w2 = walks[2];
    Walk& w3 = walks[3];
    for (std::size_t t = 0; t < part; ++t) {
        step(t, w0);
        step(part + t, w1);
        step(2 * part + t, w2);
        step(3 * part + t, w3);
    }
    for (std::size_t i = kWalks * part; i < rows; ++i) step(i, w3);
    CountNearValue near;
    double above = kInf;
    double below = -kInf;
    for (const Walk& walk : walks) {
        near.count += walk.count;
        if (walk.above < above) above = walk.above;
        if (walk.below > below) below = walk.below;
    }
    near.hasAbove = above != kInf;
    near.hasBelow = below != -kInf;
    near.above = near.hasAbove ? above : 0.0;
    near.below = near.hasBelow ? below : 0.0;
    return near;
}

void ShiftDifferences::MembersIn(double lo, double hi, MemberList& out) const { MembersIn(lo, hi, out, nullptr, nullptr); }

// Rows' ranges, when given, bound both pointers: (lo, hi] must lie within their bracket.
void ShiftDifferences::MembersIn(double lo, double hi, MemberList& out, const uint32_t* from, const uint32_t* to) const
{
    const double* b = B();
    std::size_t first = 0;  // first b with x - b <= hi
    std::size_t last = 0;   // first b with x - b <= lo
    for (std::size_t i = 0; i < Rows(); ++i) {
        const double x = aValues[i];
        const double w = aWeights[i];
        if (from != nullptr) first = std::max<std::size_t>(first, from[i]);
        const std::size_t end = to != nullptr ? to[i] : Columns();
        while (first < end && x - b[first] > hi) ++first;
        last = std::max(last, first);
        while (last < end && x - b[last] > lo) ++last;
        for (std::size_t j = first; j < last; ++j) out.emplace_back(x - b[j], w * bWeights[j]);
    }
}
