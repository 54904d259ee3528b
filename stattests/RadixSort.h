// Ascending sorts by the bit patterns of doubles (least significant digit first). For the
// thousands of equally long samples of a Monte Carlo loop, or for millions of differences, they
// are several times faster than a comparison sort. The order is that of a comparison sort for
// every value except NaN, which must not occur; equal keys keep their input order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class RadixSorter {
public:
    // Sorts `values` ascending; the sorter keeps its buffers for the next call.
    void Sort(std::vector<double>& values);
    // Sorts (value, payload) pairs by the absolute value of `first`.
    void SortByMagnitude(std::vector<std::pair<double, double>>& pairs);
    // Sorts `values` by absolute value, of equal magnitudes positive before negative (NaN must
    // not occur).
    void SortBySignedMagnitude(std::vector<double>& values);
    // Sorts (value, payload) pairs by `first`.
    void SortByValue(std::vector<std::pair<double, double>>& pairs);

private:
    std::vector<uint64_t> keys_;
    std::vector<uint64_t> swap_;
    std::vector<std::pair<double, double>> pairSwap_;
};
