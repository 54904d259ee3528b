// Runs of equal values in ascending data, with their weighted counts: goodness-of-fit statistics
// compare the distribution functions once per distinct value, just before and at its jump.
#pragma once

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

    // Add(x, 1) for `count` values `stride` doubles apart, with the open group kept in locals.
    template <class OnClose>
    void AddUnitWeights(const double* x, std::size_t stride, std::size_t count, OnClose&& onClose)
    {
        double value = groupValue;
        int64_t cumulative = cumulativeCount;
        int64_t size = groupCount;
        for (std::size_t i = 0; i < count; ++i, x += stride) {
            if (MCMV::IsMissing(value))
                value = *x;
            if (*x == value && cumulative < totalN) {
                ++cumulative;
                ++size;
                continue;
            }
            onClose(value, cumulative, size);
            ++cumulative;
            value = *x;
            size = 1;
        }
        groupValue = value;
        cumulativeCount = cumulative;
        groupCount = size;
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
