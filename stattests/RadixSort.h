// Ascending sort of doubles by their bit patterns (least significant digit first). For the
// thousands of equally long samples of a Monte Carlo loop it is several times faster than a
// comparison sort; the order is the same for every value except NaN, which must not occur.
#pragma once

#include <cstdint>
#include <vector>

class RadixSorter {
public:
    // Sorts `values` ascending; the sorter keeps its buffers for the next call.
    void Sort(std::vector<double>& values);

private:
    std::vector<uint64_t> keys_;
    std::vector<uint64_t> swap_;
};
