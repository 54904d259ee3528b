// The fewest and the most runs a two-group sequence can have when the cases inside each block of
// tied values may come in any order. Dynamic programming over the blocks with the group of the
// last case as state: inside a block that holds both groups, a sequence that starts with group s
// and ends with group e has between 2 (s != e) or 3 (s == e) runs and 2 min(c_s, c_e) (s != e) or
// 2 min(c_s - 1, c_other) + 1 (s == e) runs; a block that starts with the group the sequence
// ended with continues its last run.
#pragma once

#include <cstdint>

class RunBounds {
public:
    // The next block in ascending order: its cases of each group (weighted counts).
    void AddBlock(int64_t count0, int64_t count1);

    int64_t Minimum() const;
    int64_t Maximum() const;

private:
    static constexpr int64_t kNone = -1;
    int64_t fewest[2] = {kNone, kNone};  // by the group of the last case
    int64_t most[2] = {kNone, kNone};
    bool empty = true;
};
