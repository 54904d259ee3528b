#include "AllocationFailure.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every unaligned form of operator new and delete is replaced, so that each allocation is paired
// with its own release (memory checkers insist on it).

namespace {

std::atomic<int> gCountdown{-1};  // -1: never fail
std::atomic<std::size_t> gAllocated{0};

void* Allocate(std::size_t size) noexcept {
    int left = gCountdown.load();
    if (left >= 0) {
        gCountdown = left - 1;
        if (left == 0) return nullptr;
    }
    gAllocated += size;
    return std::malloc(size != 0 ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void FailAllocationAfter(int countdown) { gCountdown = countdown; }
void StopFailingAllocations() { gCountdown = -1; }
std::size_t AllocatedBytes() { return gAllocated.load(); }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
