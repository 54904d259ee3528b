#include "data/MCContUnivariateVariable.h"

#include <algorithm>
#include <cmath>

#include "data/InitialDataReader.h"
#include "data/RunningRange.h"
#include "data/SortCache.h"

namespace {
constexpr int32_t kNoSortedView = 220005;

// The first row in [low, high) of the sorted view whose field value is not `below`, for a
// predicate that holds for a leading part of those rows only.
template <class Below>
int64_t FirstNotBelow(const NPARSortedIterator& sorted, std::size_t field, int64_t low, int64_t high, Below below) {
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (below(sorted.Row(mid)[field])) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// Where the missing values lie in a sorted view: together (the lowest double), after any -inf.
struct MissingRun {
    int64_t begin;
    int64_t end;
};

MissingRun FindMissingRun(const NPARSortedIterator& sorted, std::size_t field) {
    const int64_t count = sorted.GetCount();
    return {FirstNotBelow(sorted, field, 0, count, [](double x) { return x < MCMV::Missing(); }),
            FirstNotBelow(sorted, field, 0, count, [](double x) { return x <= MCMV::Missing(); })};
}
}  // namespace

MCContUnivariateVariable::MCContUnivariateVariable(int32_t fieldIndex_, int32_t weightIndex_)
    : MCUnivariateVariable(fieldIndex_, weightIndex_) {}

bool MCContUnivariateVariable::RequestStatistic(int32_t code, int64_t) {
    const bool known = Request(code);
    wanted = {IsRequested(kStatMeanStdDev), IsRequested(kStatMinimum), IsRequested(kStatMaximum)};
    return known;
}

bool MCContUnivariateVariable::Request(int32_t code) {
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

void MCContUnivariateVariable::AddRange(double x) {
    running_range::TakeMinimum(minimum, x);
    running_range::TakeMaximum(maximum, x);
}

bool MCContUnivariateVariable::StartStorePass(const InitialDataReader& store) {
    if (static_cast<std::size_t>(fieldIndex) >= store.GetWidth()) return false;
    if (phase == 1 && !fused) fused = FuseIntervals(store);
    return true;
}

// Each value gets exactly the arithmetic of AddRecord, in store order.
MCStatus MCContUnivariateVariable::AddStore(const InitialDataReader& store) {
    if (!StartStorePass(store)) return MCStatus();
    Pass pass(*this, WeightedIn(store.GetWidth()));
    store.ForEachRow([&pass](const double* row) { pass.Add(row); });
    pass.Finish();
    return MCStatus();
}

MCStatus MCContUnivariateVariable::AddStoreTogether(MCContUnivariateVariable& first, MCContUnivariateVariable& second,
                                                    const InitialDataReader& store) {
    if (!first.StartStorePass(store)) return second.AddStore(store);
    if (!second.StartStorePass(store)) return first.AddStore(store);
    Pass one(first, first.WeightedIn(store.GetWidth()));
    Pass two(second, second.WeightedIn(store.GetWidth()));
    store.ForEachRow([&one, &two](const double* row) {
        one.Add(row);
        two.Add(row);
    });
    one.Finish();
    two.Finish();
    return MCStatus();
}

// The rows of a run hold the field: a test hands over only records it accepts.
void MCContUnivariateVariable::AddRun(const RecordRun& run) {
    Pass pass(*this, WeightedIn(run.width));
    for (std::size_t i = 0; i < run.count; ++i) pass.AddRow(run.Row(i));
    pass.Finish();
}

MCContUnivariateVariable::Pass::Pass(MCContUnivariateVariable& owner_, bool weighted_)
    : owner(owner_),
      bins(owner_.bins),
      field(static_cast<std::size_t>(owner_.fieldIndex)),
      weightField(weighted_ ? static_cast<std::size_t>(owner_.weightIndex) : 0),
      weighted(weighted_),
      intervalsOnly(owner_.phase == 2),
      fused(owner_.fused),
      asked(owner_.wanted),
      moments(owner_.moments),
      counted(owner_.totalN),
      low(owner_.minimum),
      high(owner_.maximum) {}

void MCContUnivariateVariable::Pass::Finish() {
    if (intervalsOnly) return;
    owner.moments = moments;
    owner.totalN = counted;
    owner.minimum = low;
    owner.maximum = high;
}

MCStatus MCContUnivariateVariable::EndPass() {
    if (phase == 2) {
        bins.Finish();
        active = false;
        return MCStatus();
    }
    if (IsRequested(kStatMeanStdDev)) {
        mean = moments.Mean();
        if (totalN > 1) stdDev = moments.StdDev(totalN);
    }
    MCStatus status;
    if (IsRequested(kStatHinges) && sortedSource != nullptr) status = ComputeHinges();
    if (status.IsError()) return status;
    if (fused) {
        bins.Finish();
        active = false;
    } else if (IsRequested(kStatIntervals)) {
        phase = 2;
        bins.Prepare(minimum, maximum);
    } else {
        active = false;
    }
    return status;
}

MCStatus MCContUnivariateVariable::ComputeHinges() {
    const NPARSortedIterator* sorted = sortedSource->Lookup(fieldIndex);
    if (sorted == nullptr) return MCStatus::Error(kNoSortedView);
    const bool rangeKnown = !MCMV::IsMissing(minimum) && !MCMV::IsMissing(maximum);
    HingeTracker hinges;
    hinges.Reset(totalN);
    if (static_cast<std::size_t>(fieldIndex) < sorted->GetWidth()) {
        if (rangeKnown) {
            JumpToHinges(*sorted, hinges);
        } else {
            WalkToHinges(*sorted, hinges);
        }
    }
    hinges.Finish();
    lowerHinge = hinges.Lower();
    median = hinges.Median();
    upperHinge = hinges.Upper();
    return MCStatus();
}

// Every counted record of the sorted view through the tracker, the range taken on the way.
void MCContUnivariateVariable::WalkToHinges(const NPARSortedIterator& sorted, HingeTracker& hinges) {
    const auto field = static_cast<std::size_t>(fieldIndex);
    const bool weighted = weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < sorted.GetWidth();
    for (int64_t i = 0; i < sorted.GetCount(); ++i) {
        const double* row = sorted.Row(i);
        const double x = row[field];
        const bool weightMissing = weighted && MCMV::IsMissing(row[static_cast<std::size_t>(weightIndex)]);
        if (MCMV::IsMissing(x) || weightMissing) continue;
        hinges.Add(x, weighted ? TruncatedWeight(row[static_cast<std::size_t>(weightIndex)]) : 1);
        AddRange(x);
    }
}

// With the range known from the first phase, the sorted records (a subset of those it saw) cannot
// move it, so only the records at the hinges need the tracker: the records between them are
// skipped by their count, or, when weighted, by the sum of their weights.
void MCContUnivariateVariable::JumpToHinges(const NPARSortedIterator& sorted, HingeTracker& hinges) const {
    const auto field = static_cast<std::size_t>(fieldIndex);
    const int64_t count = sorted.GetCount();
    const bool weighted = weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < sorted.GetWidth();
    if (weighted) {
        const auto weight = static_cast<std::size_t>(weightIndex);
        for (int64_t i = 0; i < count && !hinges.Found();) {
            const int64_t room = hinges.Headroom();
            const int64_t end = room > 0 ? SkipWeighted(sorted, hinges, i, room) : i;
            if (end > i) {
                i = end;
                continue;
            }
            const double* row = sorted.Row(i++);
            if (!MCMV::IsMissing(row[field]) && !MCMV::IsMissing(row[weight])) hinges.Add(row[field], TruncatedWeight(row[weight]));
        }
        return;
    }
    // Unweighted, every record outside the run of missing values counts once.
    const MissingRun missing = FindMissingRun(sorted, field);
    const int64_t missingBegin = missing.begin;
    const int64_t missingEnd = missing.end;
    for (int64_t i = 0; i < count && !hinges.Found();) {
        if (i == missingBegin) i = missingEnd;
        if (i >= count) break;
        const int64_t room = hinges.Headroom();
        if (room == 0) {
            hinges.Add(sorted.Row(i++)[field], 1);
            continue;
        }
        const int64_t skipped = std::min(room, (i < missingBegin ? missingBegin : count) - i);
        i += skipped;
        hinges.Skip(skipped, sorted.Row(i - 1)[field]);
    }
}

// Passes the counted records from `begin` on while their weights, none negative, add up to at
// most `room`, and returns where it stopped (`begin` when the first does not fit).
int64_t MCContUnivariateVariable::SkipWeighted(const NPARSortedIterator& sorted, HingeTracker& hinges, int64_t begin,
                                               int64_t room) const {
    const auto field = static_cast<std::size_t>(fieldIndex);
    const auto weight = static_cast<std::size_t>(weightIndex);
    int64_t total = 0;
    int64_t i = begin;
    double last = 0.0;
    bool any = false;
    for (; i < sorted.GetCount(); ++i) {
        const double* row = sorted.Row(i);
        if (MCMV::IsMissing(row[field]) || MCMV::IsMissing(row[weight])) continue;
        const int64_t w = TruncatedWeight(row[weight]);
        if (w < 0 || w > room - total) break;
        total += w;
        last = row[field];
        any = true;
    }
    if (!any) return begin;
    hinges.Skip(total, last);
    return i;
}

// When the field's sorted view is wanted anyway (for the hinges, or by a test that reads the
// field in order) and so are the intervals, the range is read from the view, and the one pass
// that follows does the moments and the intervals together.
bool MCContUnivariateVariable::FuseIntervals(const InitialDataReader& store) {
    SortCache* source = IsRequested(kStatHinges) && sortedSource != nullptr ? sortedSource : rangeSource;
    if (!IsRequested(kStatIntervals) || source == nullptr) return false;
    if (!wanted.minimum || !wanted.maximum) return false;
    const NPARSortedIterator* sorted = source->Lookup(fieldIndex);
    if (sorted == nullptr || static_cast<std::size_t>(fieldIndex) >= sorted->GetWidth()) return false;
    if (!RangeFromSorted(store, *sorted)) return false;
    bins.Prepare(minimum, maximum);
    return true;
}

// The minimum and maximum exactly as the first phase finds them in store order: the first value
// that is not missing, replaced by a strictly smaller (larger) one. So a NaN met first stays, a
// NaN met later never enters, and of equal values (-0 and 0) the first in store order is kept,
// which in the stable sorted view is the first of its run. False when every value is missing.
bool MCContUnivariateVariable::RangeFromSorted(const InitialDataReader& store, const NPARSortedIterator& sorted) {
    const auto field = static_cast<std::size_t>(fieldIndex);
    int64_t i = 0;
    while (i < store.GetCount() && MCMV::IsMissing(store.RecordData(i)[field])) ++i;
    if (i == store.GetCount()) return false;
    const double first = store.RecordData(i)[field];
    if (std::isnan(first)) {
        minimum = maximum = first;
        return true;
    }
    const int64_t count = sorted.GetCount();
    const MissingRun missing = FindMissingRun(sorted, field);
    const int64_t nanBegin = FirstNotBelow(sorted, field, 0, count, [](double x) { return !std::isnan(x); });
    minimum = sorted.Row(missing.begin > 0 ? 0 : missing.end)[field];
    int64_t last = nanBegin - 1;
    if (last >= missing.begin && last < missing.end) last = missing.begin - 1;
    const double largest = sorted.Row(last)[field];
    const int64_t from = last >= missing.end ? missing.end : 0;
    maximum = sorted.Row(FirstNotBelow(sorted, field, from, last, [largest](double x) { return x < largest; }))[field];
    return true;
}
