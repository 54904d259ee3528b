#include "stattests/ShiftDifferences.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t kSample = 1 << 16;
constexpr uint64_t kSeed = 20250101;

// Below this band a sample would hold a good part of it: halving or listing is cheaper.
double SampleFloor(double budget) { return std::max(budget, 4.0 * kSample); }

ShiftDifferences::Group Split(const ShiftDifferences::Values& values)
{
    ShiftDifferences::Group group;
    group.values.reserve(values.size());
    group.weights.reserve(values.size());
    for (const auto& [value, weight] : values) {
        group.values.push_back(value);
        group.weights.push_back(weight);
    }
    return group;
}

// Sums of whole numbers up to this are exact in any order.
constexpr double kExactSums = 9007199254740992.0;  // 2^53

bool WholeWeights(const std::vector<double>& weights)
{
    return std::all_of(weights.begin(), weights.end(), [](double w) {
        return w >= 0.0 && w < kExactSums && w == static_cast<double>(static_cast<int64_t>(w));
    });
}

// Room past the last b for the four reads of a walk's step.
constexpr std::size_t kPastEnd = 4;

}  // namespace

ShiftDifferences::ShiftDifferences(const Values& first, const Values& second) : ShiftDifferences(Split(first), Split(second)) {}

ShiftDifferences::ShiftDifferences(Group first, Group second)
    : aValues(std::move(first.values)), aWeights(std::move(first.weights)), bWeights(std::move(second.weights))
{
    const std::size_t n = bWeights.size();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    bPadded = std::move(second.values);
    bPadded.insert(bPadded.begin(), -kInf);
    bPadded.insert(bPadded.end(), kPastEnd, kInf);
    suffixWeight.assign(n + 1, 0.0);
    for (std::size_t j = n; j-- > 0;) suffixWeight[j] = suffixWeight[j + 1] + bWeights[j];
    double weightA = 0.0;
    for (const double w : aWeights) weightA += w;
    total = weightA * suffixWeight[0];
    interleaved = AllFinite() && total < kExactSums && WholeWeights(aWeights) && WholeWeights(bWeights);
}

double ShiftDifferences::Budget(double budget) const
{
    return budget < 0.0 ? static_cast<double>(std::max<std::size_t>(1024, (Rows() + Columns()) / 16)) : budget;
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
    double low = std::nextafter(aValues.front() - B()[Columns() - 1], -std::numeric_limits<double>::infinity());
    double high = aValues.back() - B()[0];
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
    return std::isfinite(aValues.front() - B()[Columns() - 1]) && std::isfinite(aValues.back() - B()[0]);
}

ShiftDifferences::CutBracket ShiftDifferences::WholeRange() const
{
    CutBracket bracket;
    bracket.bounds.low = std::nextafter(aValues.front() - B()[Columns() - 1], -std::numeric_limits<double>::infinity());
    bracket.bounds.high = aValues.back() - B()[0];
    bracket.bounds.countHigh = total;
    bracket.atHigh.assign(Rows(), 0);
    bracket.atLow.assign(Rows(), static_cast<uint32_t>(Columns()));
    return bracket;
}

CountNearValue ShiftDifferences::Probe(double v, double kLow, double kHigh, CutBracket& bracket) const
{
    bracket.spare.resize(Rows());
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
    std::vector<double> sample = SampleBetween(bracket.atHigh, bracket.atLow, band, kSample, random);
    if (sample.size() != kSample) return false;
    // Only the members at two ranks are read: placed, not sorted.
    const auto lowAt = sample.begin() + static_cast<std::ptrdiff_t>(std::max(lowRank, 0.0));
    std::nth_element(sample.begin(), lowAt, sample.end());
    if (lowRank >= 0.0) Aim(*lowAt, kLow, kHigh, bracket);
    if (highRank < static_cast<double>(kSample)) {
        const auto highAt = sample.begin() + static_cast<std::ptrdiff_t>(highRank);
        std::nth_element(lowAt, highAt, sample.end());
        Aim(*highAt, kLow, kHigh, bracket);
    }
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
