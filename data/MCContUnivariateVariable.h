// Descriptive accumulator of a continuous field: weighted mean and standard deviation, range,
// hinges from the field's sorted view, and a 400-interval distribution (second pass).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/MCMV.h"
#include "algcore/RecordIterator.h"
#include "data/DescriptiveTypes.h"
#include "data/HingeTracker.h"
#include "data/IntervalBins.h"
#include "data/MCUnivariateVariable.h"
#include "data/RunningMoments.h"
#include "data/RunningRange.h"

class NPARSortedIterator;

class MCContUnivariateVariable : public MCUnivariateVariable {
public:
    static constexpr int64_t kIntervalCount = IntervalBins::kIntervalCount;

    MCContUnivariateVariable(int32_t fieldIndex, int32_t weightIndex);

    bool RequestStatistic(int32_t code, int64_t value = 0) override;
    // One value through a pass of its own: the update every pass makes, on the members.
    MCStatus AddRecord(const Record* record) override {
        Pass pass(*this, WeightedIn(record->Size()));
        pass.AddRow(record->Data());
        pass.Finish();
        return MCStatus();
    }
    // AddRecord on each row of the run in turn, with the running state kept in one pass.
    void AddRun(const RecordRun& run);
    MCStatus AddStore(const InitialDataReader& store) override;
    // The passes of two accumulators of the same store in one loop: the same as AddStore on each.
    static MCStatus AddStoreTogether(MCContUnivariateVariable& first, MCContUnivariateVariable& second,
                                     const InitialDataReader& store);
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
    // A pass over values, its running state in locals until Finish writes it back: members
    // would be stored and reloaded on every value (the interval counts written in between could
    // alias them), which lengthens the chain of updates that each wait for the one before. Two
    // fields' passes run in one loop overlap their chains.
    class Pass {
    public:
        explicit Pass(MCContUnivariateVariable& owner, bool weighted);
        // A row of the store, left out when its value is missing. Forced inline, as are the
        // updates below: a call in a pass's loop keeps the running state in memory, where every
        // update waits for the store of the one before (two fields in one loop were not inlined).
        [[gnu::always_inline]] void Add(const double* row) {
            if (!MCMV::IsMissing(row[field])) AddRow(row);
        }
        // A row a test hands over, whatever its value.
        [[gnu::always_inline]] void AddRow(const double* row) { AddValue(row[field], weighted ? TruncatedWeight(row[weightField]) : 1); }
        void Finish();

    private:
        [[gnu::always_inline]] void AddValue(double x, int64_t w) {
            if (intervalsOnly) {
                bins.Add(x, w);
                return;
            }
            if (asked.moments) moments.Add(x, w);
            if (fused) {
                bins.Add(x, w);
            } else {
                if (asked.minimum) running_range::TakeMinimum(low, x);
                if (asked.maximum) running_range::TakeMaximum(high, x);
            }
            counted += w;
        }
        MCContUnivariateVariable& owner;
        IntervalBins& bins;
        const std::size_t field;
        const std::size_t weightField;
        const bool weighted;
        const bool intervalsOnly;
        const bool fused;
        const FirstPhase asked;
        RunningMoments moments;
        int64_t counted;
        double low;
        double high;
    };
    // Settles the pass's kind; false when the store does not hold the field.
    bool StartStorePass(const InitialDataReader& store);
    // Whether records of `width` values hold the weight field.
    bool WeightedIn(std::size_t width) const { return weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < width; }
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
    RunningMoments moments;
    int32_t phase = 1;
    bool fused = false;  // the first pass also fills the intervals
    SortCache* rangeSource = nullptr;
    FirstPhase wanted;
};
