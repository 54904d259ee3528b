// Samples of the differences in a bracket, drawn by weight from the rows' ranges.
#include <algorithm>
#include <numeric>
#include <limits>

#include "stattests/ShiftDifferences.h"

namespace {

// Stratified draws over [0, band): one uniform draw in each of `size` equal slices, so that they
// come ascending without a sort (and spread more evenly than independent draws); +inf after the
// last.
class AscendingDraws {
public:
    AscendingDraws(double band, std::size_t size, std::mt19937_64& random)
        : slice(band / static_cast<double>(size)), count(size), random(random)
    {
    }
    double Next()
    {
        if (drawn == count) return std::numeric_limits<double>::infinity();
        return (static_cast<double>(drawn++) + uniform(random)) * slice;
    }

private:
    double slice;
    std::size_t count;
    std::mt19937_64& random;
    std::uniform_real_distribution<double> uniform{0.0, 1.0};
    std::size_t drawn = 0;
};

}  // namespace

namespace {

// The first j in [lo, hi] with suffix[j + 1] below `target` (hi when there is none), searched
// from lo with steps that double, then halving (exponential search: Bentley and Yao, IPL 5, 1976):
// its reads stay near lo when the member is near.
std::size_t FirstBelow(const double* suffix, std::size_t lo, std::size_t hi, double target)
{
    lo = std::min(lo, hi);
    std::size_t probe = lo;
    for (std::size_t step = 1; probe < hi && !(suffix[probe + 1] < target); step *= 2) {
        lo = probe + 1;
        probe = std::min(hi, probe + step);
    }
    hi = probe;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (suffix[mid + 1] < target) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Where a walk adding the rows' weights stands: the row, the last one with any weight, the weight
// before the row and up to its end.
struct RowWalk {
    std::size_t row;
    std::size_t lastRow;
    double before;
    double cumulative;
};

// Adds the rows' weights from the walk's row on and stops at the first row that takes `draw` (or
// past the last). Out of line and without a call, so that the running weight stays in a register.
__attribute__((noinline)) RowWalk WalkToDraw(RowWalk walk, const uint32_t* high, const uint32_t* low,
                                             const double* w, const double* suffix, std::size_t rows, double draw)
{
    double before = walk.before;
    std::size_t lastRow = walk.lastRow;
    for (std::size_t row = walk.row; row < rows; ++row) {
        const std::size_t f = high[row];
        const double cumulative = before + w[row] * (suffix[f] - suffix[std::max<std::size_t>(f, low[row])]);
        if (draw < cumulative) [[unlikely]]
            return {row, lastRow, before, cumulative};
        lastRow = cumulative > before ? row : lastRow;
        before = cumulative;
    }
    return {rows, lastRow, before, before};
}

// Rows' ranges wider than this on average are searched in the order of the draws' targets.
constexpr double kWideRows = 64.0;

}  // namespace

// A draw belongs to the first row whose cumulative weight exceeds it (rows without candidates add
// nothing and take none); the last row with any weight takes whatever rounding leaves over.
// Few rows take a draw, so the walk only adds the rows' weights and notes the draws, to be found
// afterwards: within row x's candidates b[f .. last), the weight of b[f..j] is
// w (suffix[f] - suffix[j + 1]), rising with j, so a draw at `offset` into the row takes the first
// j with suffix[j + 1] below suffix[f] - offset / w (the last one for any offset beyond).
std::vector<double> ShiftDifferences::SampleBetween(const Cut& atHigh, const Cut& atLow, double band, std::size_t size,
                                                    std::mt19937_64& random) const
{
    const double* suffix = suffixWeight.data();
    const double* w = aWeights.data();
    std::vector<Draw> noted;
    noted.reserve(size);
    AscendingDraws draws(band, size, random);
    const uint32_t* high = atHigh.data();
    const uint32_t* low = atLow.data();
    const std::size_t rows = Rows();
    double draw = draws.Next();
    RowWalk walk{0, rows, 0.0, 0.0};
    for (walk.row = 0; walk.row < rows; ++walk.row) {
        walk = WalkToDraw(walk, high, low, w, suffix, rows, draw);
        if (walk.row == rows) break;
        const std::size_t f = high[walk.row];
        const std::size_t last = std::max<std::size_t>(f, low[walk.row]);
        for (; draw < walk.cumulative; draw = draws.Next())
            noted.push_back({walk.row, f, last, suffix[f] - (draw - walk.before) / w[walk.row]});
        walk.lastRow = walk.row;
        walk.before = walk.cumulative;
    }
    std::size_t lastRow = walk.lastRow;
    for (; lastRow < Rows() && noted.size() < size; draw = draws.Next()) {
        const std::size_t f = atHigh[lastRow];
        const std::size_t last = std::max<std::size_t>(f, atLow[lastRow]);
        noted.push_back({lastRow, f, last, -std::numeric_limits<double>::infinity()});
    }
    return Find(noted);
}

// Draws in wide rows are searched in the order of their targets: the first j whose suffix falls
// below a target does not depend on the row (a target lies within its row's weights), so each
// search starts where the one before it ended and the reads move forward through memory. In
// narrow rows each search is short; the memory of those ahead is fetched while one is searched.
std::vector<double> ShiftDifferences::Find(const std::vector<Draw>& noted) const
{
    constexpr std::size_t kAhead = 16;
    const double* suffix = suffixWeight.data();
    const double* b = B();
    std::vector<double> sample(noted.size());
    double widths = 0.0;
    for (const Draw& d : noted) widths += static_cast<double>(d.last - d.f);
    if (widths > kWideRows * static_cast<double>(noted.size())) {
        std::vector<uint32_t> order(noted.size());
        std::iota(order.begin(), order.end(), 0U);
        std::sort(order.begin(), order.end(), [&noted](uint32_t l, uint32_t r) { return noted[l].target > noted[r].target; });
        std::size_t j = 0;
        for (const uint32_t k : order) {
            const Draw& d = noted[k];
            j = FirstBelow(suffix, std::max(j, d.f), d.last - 1, d.target);
            sample[k] = aValues[d.row] - b[j];
        }
        return sample;
    }
    for (std::size_t k = 0; k < noted.size(); ++k) {
        if (k + kAhead < noted.size()) {
            __builtin_prefetch(suffix + noted[k + kAhead].f + 1);
            __builtin_prefetch(b + noted[k + kAhead].f);
        }
        const Draw& d = noted[k];
        sample[k] = aValues[d.row] - b[FirstBelow(suffix, d.f, d.last - 1, d.target)];
    }
    return sample;
}

// The sample of the differences in (low, high], sorted, with the rows' ranges found by two
// counts.
std::vector<double> ShiftDifferences::SampleBracket(double low, double high, std::size_t size,
                                                    std::mt19937_64& random) const
{
    Cut atHigh(Rows());
    Cut atLow(Rows());
    const double band = Locate(high, nullptr, nullptr, atHigh.data()).count -
                        Locate(low, nullptr, nullptr, atLow.data()).count;
    std::vector<double> sample = SampleBetween(atHigh, atLow, band, size, random);
    std::sort(sample.begin(), sample.end());
    return sample;
}
