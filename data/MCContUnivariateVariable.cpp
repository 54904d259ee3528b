#include "data/MCContUnivariateVariable.h"

#include <algorithm>
#include <cmath>

#include "data/SortCache.h"

namespace {
constexpr int32_t kNoSortedView = 220005;
}  // namespace

MCContUnivariateVariable::MCContUnivariateVariable(int32_t fieldIndex_, int32_t weightIndex_)
    : MCUnivariateVariable(fieldIndex_, weightIndex_) {}

bool MCContUnivariateVariable::RequestStatistic(int32_t code, int64_t) {
    switch (code) {
        case kStatMoments:
        case kStatMeanStdDev: requested.insert(kStatMeanStdDev); return true;
        case kStatMinimum:
        case kStatMaximum:
        case kStatHinges: requested.insert(code); return true;
        case kStatMedian: requested.insert(kStatHinges); return true;
        case kStatIntervals: requested.insert({kStatMaximum, kStatMinimum, kStatIntervals}); return true;
        case kStatAll:
            requested.insert({kStatMeanStdDev, kStatMinimum, kStatMaximum, kStatHinges, kStatIntervals});
            return true;
        default: return false;
    }
}

bool MCContUnivariateVariable::IsMissingIn(const Record& record) const {
    return static_cast<std::size_t>(fieldIndex) >= record.Size() ||
           MCMV::IsMissing(record[static_cast<std::size_t>(fieldIndex)]);
}

// Weighted running update of mean and sum of squares. The increment is written as
// (x - mean)^2 * w * W0 / W, which equals d^2 * W * W0 / w without dividing by a weight that
// truncation may have made 0.
void MCContUnivariateVariable::AddMoments(double x, int64_t w) {
    if (w == 0) return;
    const int64_t w0 = sumWeight;
    sumWeight = w0 + w;
    if (sumWeight == 0) return;
    const double delta = x - mean;
    mean += delta * static_cast<double>(w) / static_cast<double>(sumWeight);
    sumSquares += delta * delta * static_cast<double>(w) * static_cast<double>(w0) / static_cast<double>(sumWeight);
}

void MCContUnivariateVariable::AddRange(double x) {
    if (MCMV::IsMissing(minimum) || minimum > x) minimum = x;
    if (MCMV::IsMissing(maximum) || x > maximum) maximum = x;
}

void MCContUnivariateVariable::AddToInterval(double x, int64_t w) {
    if (x == 0.0) {
        zeroCount += w;
        return;
    }
    auto it = std::lower_bound(bounds.begin(), bounds.end(), x);
    if (it == bounds.end() || w == 0) return;
    auto& [count, value] = intervals[static_cast<std::size_t>(it - bounds.begin())];
    count += w;
    if (count != 0) value += (x - value) * static_cast<double>(w) / static_cast<double>(count);
}

MCStatus MCContUnivariateVariable::AddRecord(const Record* record) {
    const int64_t w = WeightOf(*record);
    const double x = (*record)[static_cast<std::size_t>(fieldIndex)];
    if (phase == 2) {
        AddToInterval(x, w);
        return MCStatus();
    }
    if (IsRequested(kStatMeanStdDev)) AddMoments(x, w);
    if (IsRequested(kStatMinimum) && (MCMV::IsMissing(minimum) || minimum > x)) minimum = x;
    if (IsRequested(kStatMaximum) && (MCMV::IsMissing(maximum) || x > maximum)) maximum = x;
    totalN += w;
    return MCStatus();
}

MCStatus MCContUnivariateVariable::EndPass() {
    if (phase == 2) {
        if (zeroCount > 0) intervals.emplace_back(zeroCount, 0.0);
        active = false;
        return MCStatus();
    }
    if (IsRequested(kStatMeanStdDev) && totalN > 1) {
        stdDev = std::sqrt(sumSquares / static_cast<double>(totalN - 1));
    }
    MCStatus status;
    if (IsRequested(kStatHinges) && sortedSource != nullptr) status = ComputeHinges();
    if (status.IsError()) return status;
    if (IsRequested(kStatIntervals)) {
        phase = 2;
        PrepareBounds();
    } else {
        active = false;
    }
    return status;
}

MCStatus MCContUnivariateVariable::ComputeHinges() {
    NPARSortedIterator* sorted = sortedSource->Lookup(fieldIndex);
    if (sorted == nullptr) return MCStatus::Error(kNoSortedView);
    sorted->Reset();
    bool first = true;
    while (sorted->HasMore()) {
        const Record* record = sorted->Next();
        if (record == nullptr) break;
        const double x = (*record)[static_cast<std::size_t>(fieldIndex)];
        const bool weightMissing = weightIndex >= 0 && MCMV::IsMissing((*record)[static_cast<std::size_t>(weightIndex)]);
        if (MCMV::IsMissing(x) || weightMissing) continue;
        TrackHinges(x, WeightOf(*record), first);
        AddRange(x);
        first = false;
    }
    double* results[3] = {&lowerHinge, &median, &upperHinge};
    for (int i = 0; i < 3; ++i) {
        if (MCMV::IsMissing(*results[i])) *results[i] = trackers[i].previous;
    }
    return MCStatus();
}

// Tukey's hinges and the median, read off the ascending values: each tracker walks the
// cumulative weight to its target position and interpolates between neighbours.
void MCContUnivariateVariable::TrackHinges(double x, int64_t w, bool first) {
    const double n = static_cast<double>(totalN);
    if (first) {
        const double fractions[3] = {0.25, 0.5, 0.75};
        for (int i = 0; i < 3; ++i) {
            trackers[i].target = (n + 1.0) * fractions[i];
            trackers[i].previous = x;
            trackers[i].cumulative += w;
        }
        return;
    }
    const double depth = std::floor((n + 3.0) / 2.0) / 2.0;
    const double targets[3] = {depth, (n + 1.0) / 2.0, n + 1.0 - depth};
    double* results[3] = {&lowerHinge, &median, &upperHinge};
    for (int i = 0; i < 3; ++i) {
        if (!MCMV::IsMissing(*results[i])) continue;
        QuantileTracker& tracker = trackers[i];
        tracker.target = targets[i];
        const double c = static_cast<double>(tracker.cumulative);
        const double ahead = tracker.target - c;
        if (c <= tracker.target && tracker.target < c + static_cast<double>(w)) {
            *results[i] = ahead >= 1.0 ? x : (1.0 - ahead) * tracker.previous + ahead * x;
        } else if (c <= tracker.target) {
            tracker.previous = x;
            tracker.cumulative += w;
        } else {
            *results[i] = tracker.previous;
        }
    }
}

// 400 equal intervals over [minimum, maximum], with 0 made a boundary when the range spans it;
// the last bound is pushed past the maximum so that every value finds an interval.
void MCContUnivariateVariable::PrepareBounds() {
    const double step = (maximum - minimum) / static_cast<double>(kIntervalCount);
    bounds.clear();
    bool zeroPlaced = minimum > 0.0;
    for (int64_t k = 1; k <= kIntervalCount; ++k) {
        const double bound = minimum + static_cast<double>(k) * step;
        if (!zeroPlaced && bound > 0.0) {
            bounds.push_back(0.0);
            zeroPlaced = true;
        }
        bounds.push_back(bound);
    }
    bounds.back() = maximum + 1.0;
    intervals.assign(bounds.size(), {0, 0.0});
}
