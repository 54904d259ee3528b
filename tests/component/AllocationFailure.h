// Makes the process's global operator new fail on demand, so that the handling of an
// allocation failure can be observed for real.
#pragma once

// The allocation `countdown` allocations from now throws std::bad_alloc (0: the next one);
// later allocations succeed again.
void FailAllocationAfter(int countdown);
void StopFailingAllocations();
