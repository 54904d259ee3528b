// Descriptive accumulator of a continuous field: weighted mean and standard deviation, range,
// hinges from the field's sorted view, and a 400-interval distribution (second pass).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/MCMV.h"
#include "data/DescriptiveTypes.h"
#include "data/HingeTracker.h"
#include "data/IntervalBins.h"
#include "data/MCUnivariateVariable.h"
#include "data/RunningRange.h"
#include "data/WeightedTerm.h"

class NPARSortedIterator;

class MCContUnivariateVariable : public MCUnivariateVariable {
public:
    static constexpr int64_t kIntervalCount = IntervalBins::kIntervalCount;

    MCContUnivariateVariable(int32_t fieldIndex, int32_t weightIndex);

    bool RequestStatistic(int32_t code, int64_t value = 0) override;
    // Inline with AddValue: a record's update is a few comparisons and, when asked, the moments.
    MCStatus AddRecord(const Record* record) override {
        AddValue((*record)[static_cast<std::size_t>(fieldIndex)], WeightOf(*record), wanted);
        return MCStatus();
    }
    MCStatus AddStore(const InitialDataReader& store) override;
    MCStatus EndPass() override;
    bool IsMissingIn(const Record& record) const override;

    double GetMean() const { return mean; }
    double GetStdDev() const { return stdDev; }
    double GetMinimum() const { return minimum; }
    double GetMaximum() const { return maximum; }
    double GetMedian() const { return median; }
    double GetLowerHinge() const { return lowerHinge; }
    double GetUpperHinge() const { return upperHinge; }
    const IntervalList& GetIntervals() const { return bins.Intervals(); }
    // A cache that sorts this field for some other reader (a test's worker) whether or not the
    // hinges are asked for; its view can give the range, as it does for the hinges.
    void SetRangeSource(SortCache* cache) { rangeSource = cache; }

private:
    // Which first-phase statistics are requested, kept at hand rather than looked up per value.
    struct FirstPhase {
        bool moments = false;
        bool minimum = false;
        bool maximum = false;
    };
    bool Request(int32_t code);
    void AddValue(double x, int64_t w, FirstPhase asked) {
        if (phase == 2) {
            bins.Add(x, w);
            return;
        }
        if (asked.moments) AddMoments(x, w);
        if (asked.minimum) running_range::TakeMinimum(minimum, x);
        if (asked.maximum) running_range::TakeMaximum(maximum, x);
        totalN += w;
    }
    // Weighted running update of mean and sum of squares. The increment is written as
    // (x - mean)^2 * w * W0 / W, which equals d^2 * W * W0 / w without dividing by a weight that
    // truncation may have made 0.
    void AddMoments(double x, int64_t w) {
        if (w == 0) return;
        const int64_t w0 = sumWeight;
        sumWeight = w0 + w;
        if (sumWeight == 0) return;
        // Values below the current power of two (the usual case) are told by one comparison.
        if (!scaleSet || !(std::fabs(x) < scaleLimit)) Rescale(x);
        const double delta = (scaleFactor != 0.0 ? x * scaleFactor : std::ldexp(x, -scaleExponent)) - scaledMean;
        scaledMean += TimesWeight(delta, w) / static_cast<double>(sumWeight);
        sumSquares += TimesWeight(delta * delta, w) * static_cast<double>(w0) / static_cast<double>(sumWeight);
    }
    // One pass over the store; `valueOf(row, x, w)` gives a row's value and weight, false when
    // the value is missing.
    template <class ValueOf>
    void PassOver(const InitialDataReader& store, ValueOf valueOf);
    void Rescale(double x);
    void SetScale(int exponent);
    void AddRange(double x);
    MCStatus ComputeHinges();
    bool FuseIntervals(const InitialDataReader& store);
    bool RangeFromSorted(const InitialDataReader& store, const NPARSortedIterator& sorted);
    void WalkToHinges(const NPARSortedIterator& sorted, HingeTracker& hinges);
    void JumpToHinges(const NPARSortedIterator& sorted, HingeTracker& hinges) const;
    int64_t SkipWeighted(const NPARSortedIterator& sorted, HingeTracker& hinges, int64_t begin, int64_t room) const;

    double mean = 0.0;
    double stdDev = 0.0;
    double minimum = MCMV::Missing();
    double maximum = MCMV::Missing();
    double median = MCMV::Missing();
    double lowerHinge = MCMV::Missing();
    double upperHinge = MCMV::Missing();
    IntervalBins bins;
    int64_t sumWeight = 0;
    // The running mean and sum of squares are kept in units of 2^scaleExponent, the largest
    // power of two among the values so far, so that values near the largest double neither
    // overflow the squares nor, near the smallest, underflow them. Scaling by a power of two is
    // exact: ordinary data give the same bits as an unscaled update.
    double scaledMean = 0.0;
    double sumSquares = 0.0;
    int scaleExponent = 0;
    double scaleFactor = 0.0;  // 2^-scaleExponent when that is a normal double, else 0
    double scaleLimit = 0.0;  // 2^(scaleExponent + 1): smaller magnitudes keep the scale
    bool scaleSet = false;
    int32_t phase = 1;
    bool fused = false;  // the first pass also fills the intervals
    SortCache* rangeSource = nullptr;
    FirstPhase wanted;
};
