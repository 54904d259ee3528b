#include "stattests/ShiftDifferences.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t kSample = 1 << 16;
constexpr uint64_t kSeed = 20250101;

// Below this band a sample would hold a good part of it: halving or listing is cheaper.
double SampleFloor(double budget) { return std::max(budget, 4.0 * kSample); }

}  // namespace

ShiftDifferences::ShiftDifferences(const Values& first, const Values& second) : a(first), b(second)
{
    suffixWeight.assign(b.size() + 1, 0.0);
    for (std::size_t j = b.size(); j-- > 0;) suffixWeight[j] = suffixWeight[j + 1] + b[j].second;
    double weightA = 0.0;
    for (const auto& entry : a) weightA += entry.second;
    total = weightA * suffixWeight[0];
}

double ShiftDifferences::CountAtMost(double v) const { return Locate(v, nullptr, nullptr, nullptr).count; }

CountNearValue ShiftDifferences::CountNear(double v) const { return Locate(v, nullptr, nullptr, nullptr); }

// fl(a - b) falls as b grows and rises with a, so for ascending a the b with a - b <= v form a
// suffix of b that only shrinks: one pointer serves every row, and a row's range, when given,
// only bounds it. The nearest differences come with the pointer: for row x, x - b[j] is its
// largest at or below v and x - b[j - 1] its smallest above. Rows past the last with a member at
// or below v only have larger differences above v. On equal candidates the first row's is kept.
CountNearValue ShiftDifferences::Locate(double v, const uint32_t* from, const uint32_t* to, uint32_t* cut) const
{
    CountNearValue near;
    const std::size_t n = b.size();
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto [x, w] = a[i];
        if (from != nullptr) j = std::max<std::size_t>(j, from[i]);
        const std::size_t end = to != nullptr ? to[i] : n;
        while (j < end && x - b[j].first > v) ++j;
        if (cut != nullptr) cut[i] = static_cast<uint32_t>(j);
        if (j > 0) {
            const double above = x - b[j - 1].first;
            if (!near.hasAbove || above < near.above) near.above = above;
            near.hasAbove = true;
        }
        if (j == n) {
            if (cut != nullptr) std::fill(cut + i, cut + a.size(), static_cast<uint32_t>(n));
            break;
        }
        const double below = x - b[j].first;
        if (!near.hasBelow || below > near.below) near.below = below;
        near.hasBelow = true;
        near.count += w * suffixWeight[j];
    }
    return near;
}

void ShiftDifferences::MembersIn(double lo, double hi, MemberList& out) const { MembersIn(lo, hi, out, nullptr, nullptr); }

// Rows' ranges, when given, bound both pointers: (lo, hi] must lie within their bracket.
void ShiftDifferences::MembersIn(double lo, double hi, MemberList& out, const uint32_t* from, const uint32_t* to) const
{
    std::size_t first = 0;  // first b with x - b <= hi
    std::size_t last = 0;   // first b with x - b <= lo
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto [x, w] = a[i];
        if (from != nullptr) first = std::max<std::size_t>(first, from[i]);
        const std::size_t end = to != nullptr ? to[i] : b.size();
        while (first < end && x - b[first].first > hi) ++first;
        last = std::max(last, first);
        while (last < end && x - b[last].first > lo) ++last;
        for (std::size_t j = first; j < last; ++j) out.emplace_back(x - b[j].first, w * b[j].second);
    }
}

// A uniform sample (by weight) of the differences in the rows' ranges b[atHigh .. atLow), sorted.
// The draws are sorted, so one pass over the rows places them as it goes.
std::vector<double> ShiftDifferences::SampleBetween(const Cut& atHigh, const Cut& atLow, std::size_t size,
                                                    std::mt19937_64& random) const
{
    double running = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        running += a[i].second * (suffixWeight[atHigh[i]] - suffixWeight[std::max(atHigh[i], atLow[i])]);
    std::uniform_real_distribution<double> uniform(0.0, running);
    std::vector<double> draws(size);
    for (double& u : draws) u = uniform(random);
    std::sort(draws.begin(), draws.end());
    std::vector<double> sample;
    sample.reserve(size);
    std::size_t next = 0;
    double before = 0.0;
    for (std::size_t row = 0; row < a.size() && next < size; ++row) {
        const auto [x, w] = a[row];
        const std::size_t f = atHigh[row];
        const std::size_t last = std::max<std::size_t>(f, atLow[row]);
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

// The sample of the differences in (low, high], with the rows' ranges found by two counts.
std::vector<double> ShiftDifferences::SampleBracket(double low, double high, std::size_t size,
                                                    std::mt19937_64& random) const
{
    Cut atHigh(a.size());
    Cut atLow(a.size());
    Locate(high, nullptr, nullptr, atHigh.data());
    Locate(low, nullptr, nullptr, atLow.data());
    return SampleBetween(atHigh, atLow, size, random);
}

double ShiftDifferences::Budget(double budget) const
{
    return budget < 0.0 ? static_cast<double>(std::max<std::size_t>(1024, (a.size() + b.size()) / 16)) : budget;
}

// Floyd and Rivest's idea (CACM 18, 1975): a sorted sample of the bracket shows where the k-th
// difference lies; two exact counts confirm a far narrower bracket around it, and each round
// takes a few passes instead of the dozen halvings that would narrow as much. The shared
// bisection finishes from there, so the answer is exact whatever the sample.
double ShiftDifferences::KthSmallest(double k, double budget) const
{
    k = std::clamp(k, 1.0, total);
    budget = Budget(budget);
    if (AllFinite()) {
        CutBracket bracket = StartFor(k);
        return KthFinite(k, budget, bracket);
    }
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
    std::mt19937_64 random(kSeed);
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

ShiftDifferences::CutBracket ShiftDifferences::WholeRange() const
{
    CutBracket bracket;
    bracket.bounds.low = std::nextafter(a.front().first - b.back().first, -std::numeric_limits<double>::infinity());
    bracket.bounds.high = a.back().first - b.front().first;
    bracket.bounds.countHigh = total;
    bracket.atHigh.assign(a.size(), 0);
    bracket.atLow.assign(a.size(), static_cast<uint32_t>(b.size()));
    return bracket;
}

CountNearValue ShiftDifferences::Probe(double v, double kLow, double kHigh, CutBracket& bracket) const
{
    bracket.spare.resize(a.size());
    const CountNearValue near = Locate(v, bracket.atHigh.data(), bracket.atLow.data(), bracket.spare.data());
    if (near.count >= kHigh) {
        bracket.bounds.Narrow(near, kHigh);
        bracket.atHigh.swap(bracket.spare);
    } else if (near.count < kLow) {
        bracket.bounds.Narrow(near, kLow);
        bracket.atLow.swap(bracket.spare);
    }
    return near;
}

// A pivot strictly inside the bracket; one at or above its top stands for the guess that the top
// member is the one sought, which the count just below it confirms (heavily tied differences).
void ShiftDifferences::Aim(double v, double kLow, double kHigh, CutBracket& bracket) const
{
    const SelectionBracket& bounds = bracket.bounds;
    if (v >= bounds.high) v = std::nextafter(bounds.high, -std::numeric_limits<double>::infinity());
    if (v > bounds.low && v < bounds.high && !bounds.Settled()) Probe(v, kLow, kHigh, bracket);
}

namespace {

// Where a sample of `size` places a rank at `fraction` of the bracket, four standard deviations
// out on the given side (-1 below, +1 above).
double SampleRank(double fraction, double side)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    const double spread = 4.0 * std::sqrt(kSample * fraction * (1.0 - fraction)) + 4.0;
    return side < 0.0 ? std::floor(fraction * kSample - spread) : std::ceil(fraction * kSample + spread);
}

}  // namespace

// Floyd and Rivest's round: the sample's members at the ranks' places, widened by four standard
// deviations, become the pivots; their exact counts confirm a far narrower bracket.
bool ShiftDifferences::SampleRound(double kLow, double kHigh, CutBracket& bracket, std::mt19937_64& random) const
{
    const SelectionBracket& bounds = bracket.bounds;
    const double band = bounds.countHigh - bounds.countLow;
    const double lowRank = SampleRank((kLow - bounds.countLow) / band, -1.0);
    const double highRank = SampleRank((kHigh - bounds.countLow) / band, 1.0);
    const std::vector<double> sample = SampleBetween(bracket.atHigh, bracket.atLow, kSample, random);
    if (lowRank >= 0.0) Aim(sample[static_cast<std::size_t>(lowRank)], kLow, kHigh, bracket);
    if (highRank < static_cast<double>(kSample)) Aim(sample[static_cast<std::size_t>(highRank)], kLow, kHigh, bracket);
    return bounds.countHigh - bounds.countLow <= band / 2.0;
}

ShiftDifferences::CutBracket ShiftDifferences::StartFor(double k) const
{
    if (focused && focus.bounds.countLow < k && k <= focus.bounds.countHigh) return focus;
    return WholeRange();
}

// As above, within rows' ranges that narrow with the bracket, and with counts that name the
// nearest differences: a bracket around one heavily tied difference (values given to a few
// decimals) closes as soon as it holds no other, where halving would go on to the last double;
// the count at the top of the bracket is known, not recounted. Halving takes over when a sample
// does not help.
double ShiftDifferences::KthFinite(double k, double budget, CutBracket& bracket) const
{
    const SelectionBracket& bounds = bracket.bounds;
    std::mt19937_64 random(kSeed);
    for (int round = 0; round < 16 && !bounds.Settled() && bounds.countHigh - bounds.countLow > SampleFloor(budget);
         ++round) {
        if (!SampleRound(k, k, bracket, random)) break;
    }
    return SelectWithNeighbours(
        bounds, k, [&](double v) { return Probe(v, k, k, bracket); },
        [&](double l, double h, MemberList& out) { MembersIn(l, h, out, bracket.atHigh.data(), bracket.atLow.data()); },
        budget);
}

void ShiftDifferences::Focus(double kLow, double kHigh)
{
    kLow = std::clamp(kLow, 1.0, total);
    kHigh = std::clamp(kHigh, 1.0, total);
    if (!AllFinite() || !(kLow <= kHigh)) return;
    focus = WholeRange();
    focused = true;
    std::mt19937_64 random(kSeed);
    const double budget = Budget(-1.0);
    // A round pays while the ranks' own span is under half the band.
    for (int round = 0; round < 16 && !focus.bounds.Settled(); ++round) {
        const double band = focus.bounds.countHigh - focus.bounds.countLow;
        if (band <= SampleFloor(budget) || kHigh - kLow > band / 4.0 || !SampleRound(kLow, kHigh, focus, random)) break;
    }
}

std::pair<double, double> ShiftDifferences::FocusCounts() const
{
    return focused ? std::pair{focus.bounds.countLow, focus.bounds.countHigh} : std::pair{0.0, total};
}

std::pair<double, double> ShiftDifferences::KthAndNext(double k) const
{
    k = std::clamp(k, 1.0, total);
    double kth = 0.0;
    CountNearValue near;
    if (AllFinite()) {
        CutBracket bracket = StartFor(k);
        kth = KthFinite(k, Budget(-1.0), bracket);
        near = Locate(kth, bracket.atHigh.data(), bracket.atLow.data(), nullptr);
    } else {
        kth = KthSmallest(k);
        near = CountNear(kth);
    }
    if (k >= total || near.count >= k + 1.0) return {kth, kth};
    return {kth, near.hasAbove ? near.above : kth};
}
