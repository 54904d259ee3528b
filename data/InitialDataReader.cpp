/*
 * Fills the in-memory record store in one pass. Read rewinds the input, builds the listwise
 * missing checks and pulls runs sized by NextRunSize. StoreRun splits each run at deleted records
 * and stops at an oversized weight. StoreRows either views whole blocks of the host's rows or
 * copies into the last owned block, allocating a new one when it is full. count and capacity
 * advance together, and a partly filled last block is always an owned copy.
 */
#include "data/InitialDataReader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

#include "algcore/MCMV.h"
#include "data/FieldMissing.h"

namespace {
constexpr int32_t kNoSource = 220005;
constexpr int32_t kNoMemory = 220002;
constexpr int32_t kNoRecords = 220003;
constexpr int32_t kWeightTooLarge = 220026;
constexpr double kLargestWeight = 2147483647.0;
// Records asked of the input at once: a few store blocks' worth.
constexpr std::size_t kRunRecords = 8192;
constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();
}  // namespace

InitialDataReader::InitialDataReader(MultiPassRecordIter* input_, bool listwise_,
                                     const std::vector<int32_t>* fieldIndices_, const MCVarList* varList_,
                                     int32_t blockSize_)
    : blockSize(blockSize_ > 0 ? blockSize_ : 1),
      input(input_),
      listwise(listwise_),
      fieldIndices(fieldIndices_),
      varList(varList_) {
    // Example: 2048 gives shift 11 and mask 2047; other sizes keep blockShift at -1, so RecordData
    // divides instead.
    if (std::has_single_bit(static_cast<uint32_t>(blockSize))) {
        blockShift = std::countr_zero(static_cast<uint32_t>(blockSize));
        blockMask = static_cast<uint64_t>(blockSize) - 1;
    }
}

InitialDataReader::~InitialDataReader() = default;

std::size_t InitialDataReader::GetStoreBytes() const {
    // Every block counts as blockSize full rows, whether it holds a copy or views the host's rows.
    return blocks.size() * static_cast<std::size_t>(blockSize) * width * sizeof(double);
}

const std::vector<MissingCheck>& InitialDataReader::ChecksFor(std::size_t recordWidth) {
    // Cached per width, so consecutive runs of one width reuse the filtered list. Read resets the
    // cached width, so each pass rebuilds it.
    if (runChecksWidth != recordWidth) {
        // Values beyond a record belong to no field and are never missing.
        runChecks.clear();
        for (const MissingCheck& check : checks) {
            if (check.index < recordWidth) runChecks.push_back(check);
        }
        runChecksWidth = recordWidth;
    }
    return runChecks;
}

MCStatus InitialDataReader::StoreRows(const RecordRun& run, std::size_t from, std::size_t to) {
    // The width is taken from the first run that brings rows into an empty store.
    if (from < to && count == 0 && blocks.empty()) width = run.width;
    while (from < to) {
        if (ViewsBlockAt(run, from, to)) {
            blocks.push_back(run.Row(from));
            capacity += blockSize;
            count += blockSize;
            from += static_cast<std::size_t>(blockSize);
            continue;
        }
        if (count == capacity) {
            // At least one double per row, so a block is never zero-length even at width 0.
            const std::size_t doubles = static_cast<std::size_t>(blockSize) * std::max<std::size_t>(width, 1);
            double* block = new (std::nothrow) double[doubles];
            if (block == nullptr) return MCStatus::Error(kNoMemory);
            owned.emplace_back(block);
            blocks.push_back(block);
            capacity += blockSize;
        }
        // The rest of the last block, always a copy, is one stretch of rows.
        double* slot = owned.back().get() + static_cast<std::size_t>(blockSize - (capacity - count)) * width;
        // The rows already in the last block are blockSize - (capacity - count). With blockSize
        // 2048, capacity 4096 and count 3000, the slot starts at row 952 and at most 1096 rows
        // fit.
        const std::size_t rows = std::min<std::size_t>(to - from, static_cast<std::size_t>(capacity - count));
        if (run.width == width) {
            std::copy(run.Row(from), run.Row(from + rows), slot);
        } else {
            // Records are expected to be all of one width; a shorter one is padded as missing.
            const std::size_t n = std::min(width, run.width);
            // A wider record is cut to the store's width.
            for (std::size_t i = 0; i < rows; ++i, slot += width) {
                std::copy(run.Row(from + i), run.Row(from + i) + n, slot);
                std::fill(slot + n, slot + width, MCMV::Missing());
            }
        }
        count += static_cast<int64_t>(rows);
        from += rows;
    }
    return MCStatus();
}

// Kept rows are copied a stretch at a time, up to a deleted record or the end of the run.
MCStatus InitialDataReader::StoreRun(const RecordRun& run) {
    const std::vector<MissingCheck>& deleting = ChecksFor(run.width);
    const bool weighted = weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < run.width;
    if (!weighted && deleting.empty()) return StoreRows(run, 0, run.count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < run.count; ++i) {
        const double* row = run.Row(i);
        // The weight is tested before the missing checks, so a weight above 2147483647 stops the
        // read even on a record that would be deleted. The rows before it are still stored.
        if (weighted && row[weightIndex] > kLargestWeight) {
            const MCStatus stored = StoreRows(run, kept, i);
            return stored.IsOK() ? MCStatus::Error(kWeightTooLarge) : stored;
        }
        const bool deleted = std::any_of(deleting.begin(), deleting.end(),
                                         [row](const MissingCheck& check) { return row[check.index] == check.code; });
        if (!deleted) continue;
        const MCStatus stored = StoreRows(run, kept, i);
        if (!stored.IsOK()) return stored;
        // The deleted record splits the run: the next stretch starts just after it.
        kept = i + 1;
    }
    return StoreRows(run, kept, run.count);
}

std::size_t InitialDataReader::NextRunSize() const {
    // Rows in the last block, 0 when it is full. With 952 filled, 7240 records are asked for: 1096
    // fill the block and 6144 make three whole blocks, so the next run starts at a block boundary.
    const auto filled = static_cast<std::size_t>(blockSize - (capacity - count)) % static_cast<std::size_t>(blockSize);
    return kRunRecords > filled ? kRunRecords - filled : kRunRecords;
}

MCStatus InitialDataReader::Read() {
    if (input == nullptr) return MCStatus::Error(kNoSource);
    weightIndex = varList != nullptr ? varList->GetFreqWeightIndex() : -1;
    checks.clear();
    runChecks.clear();
    // No record width equals kNoWidth, so the first run's ChecksFor filters the new checks.
    runChecksWidth = kNoWidth;
    if (listwise && fieldIndices != nullptr && varList != nullptr) {
        for (int32_t field : *fieldIndices) {
            // Date and time fields are missing as system-missing values, like continuous ones (a
            // date value of -1 is the day before the epoch, not a missing value).
            if (auto check = MissingCheckOf(*varList, field)) checks.push_back(*check);
        }
    }
    MCStatus status;
    input->Reset();
    RecordRun run;
    while (status.IsOK() && input->NextRun(run, NextRunSize()) > 0) status = StoreRun(run);
    // A pass that stores nothing, because the input is empty or every record was deleted, fails
    // with 220003.
    if (status.IsOK() && count == 0) status = MCStatus::Error(kNoRecords);
    return status;
}
