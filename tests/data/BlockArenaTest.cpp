#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/BlockArena.h"

// Blocks come from slabs of growing size, small ones first and huge-page slabs later: every block
// must be whole and apart from every other, whatever its size and however many there are.
TEST(BlockArena, BlocksAreWholeAndApartAcrossSmallAndHugeSlabs) {
    struct Case {
        std::size_t blockDoubles;
        std::size_t blocks;
    };
    // 16 KB blocks past several 2 MB slabs; blocks of 2.4 MB, each beyond a huge page; one double.
    for (const Case c : {Case{2048, 700}, Case{300000, 6}, Case{1, 5000}}) {
        BlockArena arena(c.blockDoubles);
        std::vector<double*> blocks;
        for (std::size_t b = 0; b < c.blocks; ++b) {
            double* block = arena.NewBlock();
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(double), 0u);
            for (std::size_t i = 0; i < c.blockDoubles; ++i) block[i] = static_cast<double>(b * c.blockDoubles + i);
            blocks.push_back(block);
        }
        for (std::size_t b = 0; b < c.blocks; ++b) {
            for (std::size_t i = 0; i < c.blockDoubles; ++i) {
                ASSERT_EQ(blocks[b][i], static_cast<double>(b * c.blockDoubles + i)) << c.blockDoubles << " block " << b;
            }
        }
    }
}
