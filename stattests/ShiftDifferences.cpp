#include "stattests/ShiftDifferences.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The nearest differences come with the pointer: for row x, x - b[j] is its largest at or below
// v and x - b[j - 1] its smallest above. Rows past the last with a member at or below v only
// have larger differences above v. On equal candidates the first row's is kept.
CountNearValue ShiftDifferences::CountNear(double v) const
{
    CountNearValue near;
    std::size_t j = 0;
    for (const auto& [x, w] : a) {
        while (j < b.size() && x - b[j].first > v) ++j;
        if (j > 0) {
            const double above = x - b[j - 1].first;
            if (!near.hasAbove || above < near.above) near.above = above;
            near.hasAbove = true;
        }
        if (j == b.size()) break;
        const double below = x - b[j].first;
        if (!near.hasBelow || below > near.below) near.below = below;
        near.hasBelow = true;
        near.count += w * suffixWeight[j];
    }
    return near;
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

// A uniform sample (by weight) of the differences in (low, high], sorted: per value x of the first
// group the b with low < x - b <= high form one range b[first..last). The draws are sorted, so
// one pass over the rows places them as it goes, with no per-row tables (three arrays of the
// group's size, fresh pages on every call).
std::vector<double> ShiftDifferences::SampleBracket(double low, double high, std::size_t size,
                                                    std::mt19937_64& random) const
{
    double running = 0.0;
    std::size_t f = 0;
    std::size_t l = 0;
    for (const auto& [x, w] : a) {
        while (f < b.size() && x - b[f].first > high) ++f;
        while (l < b.size() && x - b[l].first > low) ++l;
        running += w * (suffixWeight[f] - suffixWeight[std::max(f, l)]);
    }
    std::uniform_real_distribution<double> uniform(0.0, running);
    std::vector<double> draws(size);
    for (double& u : draws) u = uniform(random);
    std::sort(draws.begin(), draws.end());
    std::vector<double> sample;
    sample.reserve(size);
    std::size_t next = 0;
    double before = 0.0;
    f = 0;
    l = 0;
    for (std::size_t row = 0; row < a.size() && next < size; ++row) {
        const auto [x, w] = a[row];
        while (f < b.size() && x - b[f].first > high) ++f;
        while (l < b.size() && x - b[l].first > low) ++l;
        const std::size_t last = std::max(f, l);
        const double cumulative = before + w * (suffixWeight[f] - suffixWeight[last]);
        // A draw belongs to the first row whose cumulative weight exceeds it; the last row takes
        // whatever rounding leaves over.
        for (; next < size && (draws[next] < cumulative || row + 1 == a.size()); ++next) {
            // Weight of b[first..j] within the row: suffix[first] - suffix[j + 1], rising with j.
            const double target = suffixWeight[f] - (draws[next] - before) / w;
            std::size_t lowIndex = f;
            std::size_t highIndex = std::max(f, last - 1);
            while (lowIndex < highIndex) {
                const std::size_t mid = lowIndex + (highIndex - lowIndex) / 2;
                if (suffixWeight[mid + 1] < target) highIndex = mid;
                else lowIndex = mid + 1;
            }
            sample.push_back(x - b[lowIndex].first);
        }
        before = cumulative;
    }
    std::sort(sample.begin(), sample.end());
    return sample;
}

// Floyd and Rivest's idea (CACM 18, 1975): a sorted sample of the bracket shows where the k-th
// difference lies; two exact counts confirm a far narrower bracket around it, and each round
// takes a few passes instead of the dozen halvings that would narrow as much. The shared
// bisection finishes from there, so the answer is exact whatever the sample.
double ShiftDifferences::KthSmallest(double k, double budget) const
{
    k = std::clamp(k, 1.0, total);
    if (budget < 0.0) budget = static_cast<double>(std::max<std::size_t>(1024, (a.size() + b.size()) / 16));
    if (AllFinite())
        return KthFinite(k, budget);
    double low = std::nextafter(a.front().first - b.back().first, -std::numeric_limits<double>::infinity());
    double high = a.back().first - b.front().first;
    double countLow = 0.0;
    // No double lies below an overflowed -inf difference: the bracket starts at -inf itself,
    // excluded, with the weight there counted, not taken for none.
    if (std::isinf(low)) {
        countLow = CountAtMost(low);
        if (countLow >= k) return low;
    }
    double countHigh = total;
    constexpr std::size_t kSample = 1 << 16;
    std::mt19937_64 random(20250101);
    for (int round = 0; round < 8 && countHigh - countLow > std::max(8.0 * budget, 4.0 * kSample); ++round) {
        const double band = countHigh - countLow;
        const std::vector<double> sample = SampleBracket(low, high, kSample, random);
        const double fraction = (k - countLow) / band;
        const double spread = 4.0 * std::sqrt(kSample * fraction * (1.0 - fraction)) + 4.0;
        const double lowRank = std::floor(fraction * kSample - spread);
        const double highRank = std::ceil(fraction * kSample + spread);
        if (lowRank >= 0.0) {
            const double candidate = sample[static_cast<std::size_t>(lowRank)];
            const double count = CountAtMost(candidate);
            if (count < k) low = candidate, countLow = count;
            else high = candidate, countHigh = count;
        }
        if (highRank < static_cast<double>(kSample) && countLow < k && k <= countHigh) {
            const double candidate = sample[static_cast<std::size_t>(highRank)];
            if (candidate > low && candidate < high) {
                const double count = CountAtMost(candidate);
                if (count >= k) high = candidate, countHigh = count;
                else low = candidate, countLow = count;
            }
        }
        if (countHigh - countLow > band / 2.0) break;  // the sample did not help; bisect
    }
    return SelectWithBracket(
        std::nextafter(low, std::numeric_limits<double>::infinity()), high, k,
        [this](double v) { return CountAtMost(v); }, [this](double l, double h, MemberList& out) { MembersIn(l, h, out); },
        budget, countLow);
}

// Every difference finite: no infinity in either group and none made by an overflow.
bool ShiftDifferences::AllFinite() const
{
    return std::isfinite(a.front().first - b.back().first) && std::isfinite(a.back().first - b.front().first);
}

// As above, with counts that name the nearest differences: a bracket around one heavily tied
// difference (values given to a few decimals) closes as soon as it holds no other, where halving
// would go on to the last double; the count at the top of the bracket is known, not recounted.
double ShiftDifferences::KthFinite(double k, double budget) const
{
    SelectionBracket bracket;
    bracket.low = std::nextafter(a.front().first - b.back().first, -std::numeric_limits<double>::infinity());
    bracket.high = a.back().first - b.front().first;
    bracket.countHigh = total;
    constexpr std::size_t kSample = 1 << 16;
    std::mt19937_64 random(20250101);
    for (int round = 0; round < 8 && !bracket.Settled() &&
                        bracket.countHigh - bracket.countLow > std::max(8.0 * budget, 4.0 * kSample);
         ++round) {
        const double band = bracket.countHigh - bracket.countLow;
        const std::vector<double> sample = SampleBracket(bracket.low, bracket.high, kSample, random);
        const double fraction = (k - bracket.countLow) / band;
        const double spread = 4.0 * std::sqrt(kSample * fraction * (1.0 - fraction)) + 4.0;
        const double lowRank = std::floor(fraction * kSample - spread);
        const double highRank = std::ceil(fraction * kSample + spread);
        if (lowRank >= 0.0) {
            const double candidate = sample[static_cast<std::size_t>(lowRank)];
            if (candidate > bracket.low && candidate < bracket.high)
                bracket.Narrow(CountNear(candidate), k);
        }
        if (highRank < static_cast<double>(kSample) && !bracket.Settled()) {
            const double candidate = sample[static_cast<std::size_t>(highRank)];
            if (candidate > bracket.low && candidate < bracket.high)
                bracket.Narrow(CountNear(candidate), k);
        }
        if (bracket.countHigh - bracket.countLow > band / 2.0) break;  // the sample did not help; bisect
    }
    return SelectWithNeighbours(
        bracket, k, [this](double v) { return CountNear(v); },
        [this](double l, double h, MemberList& out) { MembersIn(l, h, out); }, budget);
}

std::pair<double, double> ShiftDifferences::KthAndNext(double k) const
{
    k = std::clamp(k, 1.0, total);
    const double kth = KthSmallest(k);
    if (k >= total) return {kth, kth};
    const CountNearValue near = CountNear(kth);
    if (near.count >= k + 1.0) return {kth, kth};
    return {kth, near.hasAbove ? near.above : kth};
}
