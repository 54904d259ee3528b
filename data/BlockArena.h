// Where the record store's blocks live: past the first few blocks they are carved out of slabs
// that double in size, up to 64 MB. A slab of 2 MB or more is offered to the kernel for huge
// pages (where it takes such offers), so that filling a store of many megabytes costs a few page
// faults per 2 MB instead of one per 4 KB page. Untouched parts of the last slab take address
// space only.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

class BlockArena {
public:
    // Blocks of `blockDoubles` doubles each.
    explicit BlockArena(std::size_t blockDoubles);

    // A new block, or null when no memory can be had.
    double* NewBlock();

private:
    struct Free {
        void operator()(double* slab) const { std::free(slab); }
    };

    std::size_t blockDoubles;
    std::vector<std::unique_ptr<double, Free>> slabs;
    std::size_t slabBlocks = 0;  // blocks in the last slab
    std::size_t usedBlocks = 0;  // of them handed out
};
