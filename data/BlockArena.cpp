#include "data/BlockArena.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargestSlab = std::size_t{64} << 20;

// `bytes` (a multiple of kHugePage) on a huge-page boundary, offered for huge pages.
double* HugeSlab(std::size_t bytes) {
    void* slab = std::aligned_alloc(kHugePage, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without it the slab works all the same.
    if (slab != nullptr) (void)madvise(slab, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<double*>(slab);
}
}  // namespace

BlockArena::BlockArena(std::size_t blockDoubles_) : blockDoubles(std::max<std::size_t>(blockDoubles_, 1)) {}

double* BlockArena::NewBlock() {
    if (usedBlocks == slabBlocks) {
        const std::size_t blockBytes = blockDoubles * sizeof(double);
        std::size_t blocks = slabBlocks == 0 ? 1 : slabBlocks * 2;
        if (blocks > 1 && blocks * blockBytes > kLargestSlab) blocks = std::max<std::size_t>(kLargestSlab / blockBytes, 1);
        std::size_t bytes = blocks * blockBytes;
        double* slab = nullptr;
        if (bytes >= kHugePage) {
            // Whole huge pages, filled with as many blocks as fit.
            bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            blocks = bytes / blockBytes;
            slab = HugeSlab(bytes);
        } else {
            slab = static_cast<double*>(std::malloc(bytes));
        }
        if (slab == nullptr) return nullptr;
        slabs.emplace_back(slab);
        slabBlocks = blocks;
        usedBlocks = 0;
    }
    return slabs.back().get() + usedBlocks++ * blockDoubles;
}
