/*
 * Accumulates doubled mid-rank sums per slot, kBlock values at a time. AddBlock scans forward to
 * find each value's group start and add the tie terms. It then scans backward over the values
 * whose group closed inside the block, giving each start + end + 1. Values of the group still open
 * at the block's end get only start + 1 and are counted in carried_. CloseCarried adds end times
 * that count once a later block or Finish closes the group. Reset comes first, Add any number of
 * times, then Finish once.
 */
#include "stattests/UnitRankSums.h"

#include <algorithm>

void UnitRankSums::Reset(std::size_t slots)
{
    // Each slot passed to Add indexes these vectors, so it must lie below `slots`.
    twiceSums_.assign(slots, 0);
    carried_.assign(slots, 0);
    anyCarried_ = false;
    opener_ = tie_rule::GroupOpener();
    cases_ = 0;
    groupStart_ = 0;
    tieSum_ = 0.0;
}

void UnitRankSums::Add(const double* values, const int32_t* slots, std::size_t count)
{
    // Blocks of kBlock keep AddBlock's stack arrays bounded; a call of 600 values runs blocks of
    // 256, 256 and 88.
    for (std::size_t begin = 0; begin < count; begin += kBlock)
        AddBlock(values + begin, slots + begin, std::min(kBlock, count - begin));
}

// Adding 0 for a value that opens no group leaves the sum's bits alone.
void UnitRankSums::AddTieTerm(uint64_t size, bool closes)
{
    // An opener's size is the length of the group it ends; the first value of all has size 0 and a
    // single value size 1, both giving a term of 0.
    const auto t = static_cast<double>(static_cast<int64_t>(size));
    tieSum_ += closes ? t * t * t - t : 0.0;
}

void UnitRankSums::AddBlock(const double* values, const int32_t* slots, std::size_t count)
{
    uint64_t start[kBlock];
    bool opens[kBlock];
    uint64_t groupStart = groupStart_;
    std::size_t lastOpener = count;  // none
    std::size_t firstOpener = count;
    for (std::size_t i = 0; i < count; ++i) {
        const bool o = opener_.Opens(values[i]);
        const uint64_t position = cases_ + i;
        // Position minus groupStart is the size of the group this value would close: for 1, 2, 2,
        // 3 the last value closes a group of 2 and adds 8 - 2 = 6.
        AddTieTerm(position - groupStart, o);
        groupStart = o ? position : groupStart;
        start[i] = groupStart;
        opens[i] = o;
        lastOpener = o ? i : lastOpener;
        firstOpener = o && firstOpener == count ? i : firstOpener;
    }
    // Must run before the carried counts of this block are added below: the group open at the
    // block's start ends at its first opener, and CloseCarried zeroes carried_ so only earlier
    // blocks' members get that end.
    if (firstOpener < count && anyCarried_)
        CloseCarried(cases_ + firstOpener);
    // The values before the last opener belong to groups that close within the block.
    const std::size_t closed = lastOpener < count ? lastOpener : 0;
    uint64_t end = cases_ + closed;
    for (std::size_t i = closed; i-- > 0;) {
        // For 1, 2, 2, 3 from case 0: end starts at 3, the two 2s get 1 + 3 + 1 = 5 (mid-rank
        // 2.5), then end drops to 1 and the 1 gets 0 + 1 + 1 = 2.
        twiceSums_[static_cast<std::size_t>(slots[i])] += start[i] + end + 1;
        // A value that opens its group ends the group of the values before it at its own position.
        end = opens[i] ? cases_ + i : end;
    }
    for (std::size_t i = closed; i < count; ++i) {
        // The end half of these values' doubled mid-rank is added by CloseCarried once their group
        // closes.
        twiceSums_[static_cast<std::size_t>(slots[i])] += start[i] + 1;
        ++carried_[static_cast<std::size_t>(slots[i])];
    }
    anyCarried_ = anyCarried_ || closed < count;
    cases_ += count;
    groupStart_ = groupStart;
}

void UnitRankSums::CloseCarried(uint64_t end)
{
    for (std::size_t slot = 0; slot < carried_.size(); ++slot) {
        twiceSums_[slot] += end * carried_[slot];
        carried_[slot] = 0;
    }
    anyCarried_ = false;
}

void UnitRankSums::Finish()
{
    if (cases_ == 0)
        return;
    // The last group closes at cases_; for 1, 2, 2, 3 the 3 was carried with 4 and receives end 4,
    // so its doubled rank is 8, mid-rank 4.
    AddTieTerm(cases_ - groupStart_, true);
    if (anyCarried_)
        CloseCarried(cases_);
}
