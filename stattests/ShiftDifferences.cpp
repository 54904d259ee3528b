#include "stattests/ShiftDifferences.h"

#include <algorithm>

ShiftDifferences::ShiftDifferences(const Values& first, const Values& second) : a(first), b(second)
{
    suffixWeight.assign(b.size() + 1, 0.0);
    for (std::size_t j = b.size(); j-- > 0;) suffixWeight[j] = suffixWeight[j + 1] + b[j].second;
    double weightA = 0.0;
    for (const auto& entry : a) weightA += entry.second;
    total = weightA * suffixWeight[0];
}

// fl(a - b) falls as b grows and rises with a, so for ascending a the b with a - b <= v form a
// suffix of b that only shrinks.
double ShiftDifferences::CountAtMost(double v) const
{
    double count = 0.0;
    std::size_t j = 0;
    for (const auto& [x, w] : a) {
        while (j < b.size() && x - b[j].first > v) ++j;
        if (j == b.size()) break;
        count += w * suffixWeight[j];
    }
    return count;
}

void ShiftDifferences::MembersIn(double lo, double hi, MemberList& out) const
{
    std::size_t first = 0;  // first b with x - b <= hi
    std::size_t last = 0;   // first b with x - b <= lo
    for (const auto& [x, w] : a) {
        while (first < b.size() && x - b[first].first > hi) ++first;
        while (last < b.size() && x - b[last].first > lo) ++last;
        for (std::size_t j = first; j < last; ++j) out.emplace_back(x - b[j].first, w * b[j].second);
    }
}

double ShiftDifferences::KthSmallest(double k) const
{
    k = std::clamp(k, 1.0, total);
    const double lo = a.front().first - b.back().first;
    const double hi = a.back().first - b.front().first;
    // A bracket the size of the data costs about as much to list as one count.
    const auto budget = static_cast<double>(4 * (a.size() + b.size()));
    return SelectWithBracket(
        lo, hi, k, [this](double v) { return CountAtMost(v); },
        [this](double l, double h, MemberList& out) { MembersIn(l, h, out); }, budget);
}
