#include "stattests/DistinctValueCounts.h"

#include <cmath>

#include "data/MsdKeySort.h"
#include "data/OrderedKey.h"
#include "stattests/RadixSort.h"

namespace {

// Sums the weights of each run of equal values; a run of zeros is written -0 if it holds one,
// whichever order the sort left -0 and 0 in.
template <class Entries, class ValueOf, class WeightOf>
IntervalList MergeEqual(const Entries& sorted, std::size_t n, ValueOf valueOf, WeightOf weightOf)
{
    // Counted first: millions of distinct values would otherwise be copied as the list grows.
    std::size_t distinct = n > 0 ? 1 : 0;
    for (std::size_t i = 1; i < n; ++i)
        distinct += valueOf(sorted, i) != valueOf(sorted, i - 1) ? 1 : 0;
    IntervalList counts;
    counts.reserve(distinct);
    for (std::size_t i = 0; i < n; ++i) {
        const double value = valueOf(sorted, i);
        if (!counts.empty() && counts.back().second == value) {
            counts.back().first += weightOf(sorted, i);
            if (std::signbit(value))
                counts.back().second = value;
        } else
            counts.emplace_back(weightOf(sorted, i), value);
    }
    return counts;
}

}  // namespace

IntervalList DistinctValueCounts::Finish()
{
    if (weighted_) {
        RadixSorter().SortByValue(pairs_);
        IntervalList counts = MergeEqual(
            pairs_, pairs_.size(), [](const auto& p, std::size_t i) { return p[i].first; },
            [](const auto& p, std::size_t i) { return static_cast<int64_t>(p[i].second); });
        std::vector<std::pair<double, double>>().swap(pairs_);
        return counts;
    }
    const std::size_t n = values_.size();
    const auto sorted = key_sort::SortedValues(n, [this](auto visit) {
        for (double value : values_)
            visit(ordered_key::ToKey(value));
    });
    std::vector<double>().swap(values_);
    return MergeEqual(
        sorted, n, [](const auto& v, std::size_t i) { return v[i]; }, [](const auto&, std::size_t) { return int64_t{1}; });
}
