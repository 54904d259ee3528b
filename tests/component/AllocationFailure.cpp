/*
 * Replaces the global operator new and delete with malloc-backed versions that share one countdown
 * and atomic counters. Allocate may refuse. Counted adds a block's usable size to gHeld and raises
 * gPeak, and Release subtracts it before freeing. pugixml's blocks pass through Counted but bypass
 * the countdown and gAllocated, so they count only toward held and peak bytes. Throwing forms turn
 * a refusal into std::bad_alloc, nothrow forms return null.
 */
#include "AllocationFailure.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <pugixml.hpp>

// Every unaligned form of operator new and delete is replaced, so that each allocation is paired
// with its own release (memory checkers insist on it).

namespace {

std::atomic<int> gCountdown{-1};  // -1: never fail
// Requested sizes, unlike gHeld and gPeak, which count malloc's usable sizes.
std::atomic<std::size_t> gAllocated{0};
std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};

void* Counted(void* memory) {
    if (memory == nullptr) return memory;
    const std::size_t held = gHeld += malloc_usable_size(memory);
    // compare_exchange_weak reloads peak on failure, so the loop retries until gPeak holds held or
    // a larger value another thread stored.
    for (std::size_t peak = gPeak.load(); held > peak && !gPeak.compare_exchange_weak(peak, held);) {
    }
    return memory;
}

void Release(void* memory) noexcept {
    if (memory == nullptr) return;
    // Subtracts the same usable size Counted added, so gHeld returns to its level before the
    // block.
    gHeld -= malloc_usable_size(memory);
    std::free(memory);
}

void* Allocate(std::size_t size) noexcept {
    // With countdown 2, two allocations succeed and store 1 then 0; the third sees 0, stores -1
    // and fails, after which allocations succeed again.
    int left = gCountdown.load();
    if (left >= 0) {
        gCountdown = left - 1;
        if (left == 0) return nullptr;
    }
    gAllocated += size;
    // A zero-byte request takes 1 byte so operator new(0) still returns a distinct non-null block.
    return Counted(std::malloc(size != 0 ? size : 1));
}

// Never refused by the countdown, so failures injected into operator new do not fall on pugixml's
// own allocations.
void* PugiAllocate(std::size_t size) { return Counted(std::malloc(size)); }

void* AllocateOrThrow(std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void FailAllocationAfter(int countdown) { gCountdown = countdown; }
void StopFailingAllocations() { gCountdown = -1; }
std::size_t AllocatedBytes() { return gAllocated.load(); }
void ResetPeakBytes() { gPeak = gHeld.load(); }
std::size_t PeakBytesHeld() { return gPeak.load(); }

CountPugiAllocations::CountPugiAllocations() { pugi::set_memory_management_functions(PugiAllocate, Release); }
// Back to plain malloc and free for later pugixml allocations.
CountPugiAllocations::~CountPugiAllocations() { pugi::set_memory_management_functions(std::malloc, std::free); }

// A refused allocation reaches the caller as std::bad_alloc, as a real shortage would.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }
