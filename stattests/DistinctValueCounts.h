// The weighted count of each distinct value of one field, for the value tables of the related
// rank tests. Values are collected as they come and sorted once at the end by a radix sort of
// their bit patterns: millions of cases cost a linear sort and, without a weight field, eight
// bytes each.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/DescriptiveTypes.h"

class DistinctValueCounts {
public:
    explicit DistinctValueCounts(bool weighted = false) : weighted_(weighted) {}

    void Add(double value, int64_t weight)
    {
        if (weighted_)
            pairs_.emplace_back(value, static_cast<double>(weight));
        else
            values_.push_back(value);
    }

    // Room for `count` values, so that millions of them are not copied as the list grows.
    void Reserve(std::size_t count)
    {
        if (weighted_)
            pairs_.reserve(count);
        else
            values_.reserve(count);
    }

    // The distinct values ascending with their summed weights; equal values form one entry (-0
    // and 0 too, written -0 if any of them is). The collected values are let go.
    IntervalList Finish();

private:
    bool weighted_;
    std::vector<double> values_;                   // without a weight field, every weight is 1
    std::vector<std::pair<double, double>> pairs_;  // (value, weight); weights are whole and below 2^31
};
