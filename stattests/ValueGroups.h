// Runs of equal values in ascending data, with their weighted counts: goodness-of-fit statistics
// compare the distribution functions once per distinct value, just before and at its jump.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "algcore/MCMV.h"

class ValueGroups {
public:
    // `total` is the weighted sample size: a group never grows beyond it.
    explicit ValueGroups(int64_t total = 0) : totalN(total) {}

    void Reset(int64_t total)
    {
        totalN = total;
        cumulativeCount = 0;
        groupCount = 0;
        groupValue = MCMV::Missing();
    }

    // Adds one value of weight w. When it closes the open group, onClose(value, cumulative
    // count up to and including the group, group count) is called first.
    template <class OnClose>
    void Add(double x, int64_t w, OnClose&& onClose)
    {
        if (Extends(x, w))
            return;
        onClose(groupValue, cumulativeCount, groupCount);
        cumulativeCount += w;
        groupValue = x;
        groupCount = w;
    }

    // Adds one value of weight w when it belongs to the open group (the first value opens it);
    // false, with nothing changed, when it closes the group: Add then takes it.
    bool Extends(double x, int64_t w)
    {
        if (MCMV::IsMissing(groupValue))
            groupValue = x;
        if (x == groupValue && cumulativeCount < totalN) {
            cumulativeCount += w;
            groupCount += w;
            return true;
        }
        return false;
    }

    // Add(x, 1) for `count` values `stride` doubles apart. Whether a value closes the group
    // follows no pattern in data with ties, so where groups close is found first without a
    // branch on it, a block at a time, and the groups are then closed in order. A value equal to
    // the one before it is equal to the group's first, so the two comparisons agree.
    template <class OnClose>
    void AddUnitWeights(const double* x, std::size_t stride, std::size_t count, OnClose&& onClose)
    {
        if (count == 0)
            return;
        // Beyond the sample size a value opens a group of its own: value by value.
        if (cumulativeCount > totalN || static_cast<int64_t>(count) > totalN - cumulativeCount) {
            for (std::size_t i = 0; i < count; ++i, x += stride)
                Add(*x, 1, onClose);
            return;
        }
        if (MCMV::IsMissing(groupValue))
            groupValue = *x;
        constexpr std::size_t kBlock = 256;
        uint32_t closes[kBlock];
        for (std::size_t begin = 0; begin < count; begin += kBlock) {
            const std::size_t end = std::min(begin + kBlock, count);
            std::size_t found = 0;
            double previous = groupValue;
            const double* value = x + begin * stride;
            for (std::size_t i = begin; i < end; ++i, value += stride) {
                closes[found] = static_cast<uint32_t>(i - begin);
                found += *value != previous ? 1 : 0;
                previous = *value;
            }
            std::size_t open = begin;
            for (std::size_t k = 0; k < found; ++k) {
                const std::size_t at = begin + closes[k];
                const auto members = static_cast<int64_t>(at - open);
                cumulativeCount += members;
                groupCount += members;
                onClose(groupValue, cumulativeCount, groupCount);
                groupValue = x[at * stride];
                groupCount = 0;
                open = at;
            }
            cumulativeCount += static_cast<int64_t>(end - open);
            groupCount += static_cast<int64_t>(end - open);
        }
    }

    // Closes the last group, if any value arrived.
    template <class OnClose>
    void Finish(OnClose&& onClose)
    {
        if (!MCMV::IsMissing(groupValue))
            onClose(groupValue, cumulativeCount, groupCount);
    }

private:
    int64_t totalN;
    int64_t cumulativeCount = 0;  // weighted count up to and including the open group
    double groupValue = MCMV::Missing();
    int64_t groupCount = 0;
};
