#include "AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> gCountdown{-1};  // -1: never fail
}

void FailAllocationAfter(int countdown) { gCountdown = countdown; }
void StopFailingAllocations() { gCountdown = -1; }

void* operator new(std::size_t size) {
    int left = gCountdown.load();
    if (left >= 0) {
        gCountdown = left - 1;
        if (left == 0) throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
