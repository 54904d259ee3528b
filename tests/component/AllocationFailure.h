// Makes the process's global operator new fail on demand, so that the handling of an
// allocation failure can be observed for real; and counts what it hands out, so that the memory
// a run asks for can be measured.
#pragma once

#include <cstddef>

// The allocation `countdown` allocations from now throws std::bad_alloc (0: the next one);
// later allocations succeed again.
void FailAllocationAfter(int countdown);
void StopFailingAllocations();

// Bytes handed out by operator new since the process started.
std::size_t AllocatedBytes();

// The most bytes held at once (operator new, and pugixml's own allocations) since the last
// ResetPeakBytes, counted as malloc's usable sizes.
void ResetPeakBytes();
std::size_t PeakBytesHeld();
// Routes pugixml's allocations through the same count while it lives.
class CountPugiAllocations {
public:
    CountPugiAllocations();
    ~CountPugiAllocations();
    CountPugiAllocations(const CountPugiAllocations&) = delete;
    CountPugiAllocations& operator=(const CountPugiAllocations&) = delete;
};
