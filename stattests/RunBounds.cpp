/*
 * AddBlock folds each block into two pairs of bounds, kept by the group of the sequence's last
 * case, by combining every reachable end of the blocks so far with every start and end that
 * BlockRuns allows inside the new block. Minimum and Maximum then read across both ends.
 */
#include "stattests/RunBounds.h"

#include <algorithm>

namespace {

struct Span {
    int64_t fewest;
    int64_t most;
};

// Runs inside a block that starts with group s and ends with group e; fewest < 0 when impossible.
Span BlockRuns(const int64_t counts[2], int s, int e)
{
    const int64_t own = counts[s];
    const int64_t other = counts[1 - s];
    if (own == 0 || counts[e] == 0) return {-1, -1};
    if (other == 0) return s == e ? Span{1, 1} : Span{-1, -1};
    // Example: counts {2, 1} with s = 0, e = 1 give 2 to 2 runs (0 0 1); with s = e = 0 they give
    // 3 to 3 (0 1 0).
    if (s != e) return {2, 2 * std::min(own, other)};
    if (own < 2) return {-1, -1};
    return {3, 2 * std::min(own - 1, other) + 1};
}

}  // namespace

void RunBounds::AddBlock(int64_t count0, int64_t count1)
{
    if (count0 + count1 == 0) return;
    const int64_t counts[2] = {count0, count1};
    int64_t nextFewest[2] = {kNone, kNone};
    int64_t nextMost[2] = {kNone, kNone};
    for (int s = 0; s < 2; ++s) {
        for (int e = 0; e < 2; ++e) {
            const Span runs = BlockRuns(counts, s, e);
            if (runs.fewest < 0) continue;
            for (int last = 0; last < 2; ++last) {
                // An end that the earlier blocks never reached has no bounds to extend.
                if (!empty && fewest[last] == kNone) continue;
                const int64_t before = empty ? 0 : fewest[last];
                const int64_t beforeMost = empty ? 0 : most[last];
                // A block that starts in the last case's group continues that run, so its first
                // run is not new.
                const int64_t joined = !empty && s == last ? 1 : 0;
                const int64_t low = before + runs.fewest - joined;
                const int64_t high = beforeMost + runs.most - joined;
                if (nextFewest[e] == kNone || low < nextFewest[e]) nextFewest[e] = low;
                if (nextMost[e] == kNone || high > nextMost[e]) nextMost[e] = high;
                if (empty) break;
            }
        }
    }
    std::copy(nextFewest, nextFewest + 2, fewest);
    std::copy(nextMost, nextMost + 2, most);
    empty = false;
}

int64_t RunBounds::Minimum() const
{
    if (fewest[0] == kNone) return fewest[1];
    if (fewest[1] == kNone) return fewest[0];
    return std::min(fewest[0], fewest[1]);
}

int64_t RunBounds::Maximum() const { return std::max(most[0], most[1]); }
