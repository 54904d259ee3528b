// The first data pass: copies the host's records into memory once, in blocks of 2048 records,
// deleting records with a missing value when the treatment is listwise.
//
// A block is one flat array of blockSize x width doubles (width = values of the first record),
// so a million records of five fields cost about 40 MB and no allocation per record. When the
// host keeps its rows for the component's lifetime (RecordRun::kept), a block whose records lie
// side by side in one of the host's runs is not copied: the block views the host's rows. Only
// blocks cut by a run's end, a deleted record or a record of another width are copied.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "algcore/Record.h"
#include "algcore/RecordIterator.h"
#include "data/FieldMissing.h"

class InitialDataReader {
public:
    static constexpr int32_t kDefaultBlockSize = 2048;

    InitialDataReader(MultiPassRecordIter* input, bool listwise, const std::vector<int32_t>* fieldIndices,
                      const MCVarList* varList, int32_t blockSize = kDefaultBlockSize);
    virtual ~InitialDataReader();

    // One pass over the input. Errors: 220005 no input, 220026 a weight above 2147483647,
    // 220002 no memory for a block, 220003 nothing stored.
    MCStatus Read();

    int64_t GetCount() const { return count; }
    int64_t GetCapacity() const { return capacity; }
    int32_t GetBlockSize() const { return blockSize; }
    std::size_t GetBlockCount() const { return blocks.size(); }
    // Values per stored record.
    std::size_t GetWidth() const { return width; }
    // Bytes held by the record store.
    std::size_t GetStoreBytes() const;

    // Stored record `index` (0 <= index < count), values in field order.
    const double* RecordData(int64_t index) const {
        // The usual block size is a power of two: a shift and a mask instead of two divisions.
        const auto i = static_cast<uint64_t>(index);
        const std::size_t block = blockShift >= 0 ? i >> blockShift : i / static_cast<uint64_t>(blockSize);
        const std::size_t slot = blockShift >= 0 ? i & blockMask : i % static_cast<uint64_t>(blockSize);
        return blocks[block] + slot * width;
    }
    // Calls `visit` with the value of `field` of every stored record, in store order.
    template <class Visit>
    void ForEachValue(int32_t field, Visit visit) const {
        // The members are copied to locals: `visit` may write memory that could alias them.
        const std::size_t step = width;
        const int64_t perBlock = blockSize;
        int64_t left = count;
        for (const auto& block : blocks) {
            const int64_t records = std::min<int64_t>(left, perBlock);
            const double* value = block + field;
            for (int64_t i = 0; i < records; ++i, value += step) visit(*value);
            left -= records;
        }
    }

    // Calls `visit` with every stored row (GetWidth() values), in store order.
    template <class Visit>
    void ForEachRow(Visit visit) const {
        const std::size_t step = width;
        const int64_t perBlock = blockSize;
        int64_t left = count;
        for (const auto& block : blocks) {
            const int64_t records = std::min<int64_t>(left, perBlock);
            const double* row = block;
            for (int64_t i = 0; i < records; ++i, row += step) visit(row);
            left -= records;
        }
    }

    // Stored records from `index` on that lie side by side in one block (0 past the end).
    int64_t ContiguousFrom(int64_t index) const {
        if (index < 0 || index >= count) return 0;
        const int64_t slot = blockShift >= 0 ? static_cast<int64_t>(static_cast<uint64_t>(index) & blockMask)
                                             : index % blockSize;
        return std::min<int64_t>(count - index, blockSize - slot);
    }

private:
    // The checks of listwise deletion that apply to records of `recordWidth` values.
    const std::vector<MissingCheck>& ChecksFor(std::size_t recordWidth);
    MCStatus StoreRun(const RecordRun& run);
    // Copies rows [from, to) of `run` into the store, or views whole blocks of them.
    MCStatus StoreRows(const RecordRun& run, std::size_t from, std::size_t to);
    // Whether the next whole block may view rows `from` on of `run` instead of copying them.
    bool ViewsBlockAt(const RecordRun& run, std::size_t from, std::size_t to) const {
        return run.kept && run.width == width && count == capacity && to - from >= static_cast<std::size_t>(blockSize);
    }
    // Records to ask of the input next: a run that ends where a block ends, when no record is
    // deleted, so that the blocks after a run's end can view the host's rows again.
    std::size_t NextRunSize() const;

    // The rows of each block: a copy in `owned`, or the host's own rows.
    std::vector<const double*> blocks;
    std::vector<std::unique_ptr<double[]>> owned;
    int64_t count = 0;
    int64_t capacity = 0;
    int32_t blockSize;
    int blockShift = -1;  // log2 of blockSize when it is a power of two, else -1
    uint64_t blockMask = 0;
    MultiPassRecordIter* input;
    bool listwise;
    const std::vector<int32_t>* fieldIndices;
    const MCVarList* varList;
    std::size_t width = 0;
    // The listwise fields with their missing values, looked up once per pass; and those of them
    // within the width of the records being read.
    std::vector<MissingCheck> checks;
    std::vector<MissingCheck> runChecks;
    std::size_t runChecksWidth = 0;
    int32_t weightIndex = -1;
};
