#include "data/InitialDataReader.h"

#include <algorithm>
#include <bit>
#include <new>

#include "algcore/MCMV.h"
#include "data/FieldMissing.h"

namespace {
constexpr int32_t kNoSource = 220005;
constexpr int32_t kNoMemory = 220002;
constexpr int32_t kNoRecords = 220003;
constexpr int32_t kWeightTooLarge = 220026;
constexpr double kLargestWeight = 2147483647.0;
}  // namespace

InitialDataReader::InitialDataReader(MultiPassRecordIter* input_, bool listwise_,
                                     const std::vector<int32_t>* fieldIndices_, const MCVarList* varList_,
                                     int32_t blockSize_)
    : blockSize(blockSize_ > 0 ? blockSize_ : 1),
      input(input_),
      listwise(listwise_),
      fieldIndices(fieldIndices_),
      varList(varList_) {
    if (std::has_single_bit(static_cast<uint32_t>(blockSize))) {
        blockShift = std::countr_zero(static_cast<uint32_t>(blockSize));
        blockMask = static_cast<uint64_t>(blockSize) - 1;
    }
}

InitialDataReader::~InitialDataReader() = default;

std::size_t InitialDataReader::GetStoreBytes() const {
    return blocks.size() * static_cast<std::size_t>(blockSize) * width * sizeof(double);
}

bool InitialDataReader::Deleted(const Record& record) const {
    if (!listwise || fieldIndices == nullptr || varList == nullptr) return false;
    for (int32_t field : *fieldIndices) {
        const IMCVariable* variable = varList->GetVarAt(field);
        if (variable == nullptr || static_cast<std::size_t>(field) >= record.Size()) continue;
        const double value = record[static_cast<std::size_t>(field)];
        // Date and time fields are missing as system-missing values, like continuous ones (a
        // date value of -1 is the day before the epoch, not a missing value).
        if (IsMissingValue(variable->GetKind(), value)) return true;
    }
    return false;
}

MCStatus InitialDataReader::Store(const Record& record) {
    if (count == 0 && blocks.empty()) width = record.Size();
    if (count == capacity) {
        const std::size_t doubles = static_cast<std::size_t>(blockSize) * std::max<std::size_t>(width, 1);
        double* block = new (std::nothrow) double[doubles];
        if (block == nullptr) return MCStatus::Error(kNoMemory);
        blocks.emplace_back(block);
        capacity += blockSize;
    }
    double* slot = const_cast<double*>(RecordData(count));
    // Records are expected to be all of one width; a shorter one is padded as missing.
    const std::size_t n = std::min(width, record.Size());
    std::copy(record.Data(), record.Data() + n, slot);
    std::fill(slot + n, slot + width, MCMV::Missing());
    ++count;
    return MCStatus();
}

MCStatus InitialDataReader::Read() {
    if (input == nullptr) return MCStatus::Error(kNoSource);
    const int32_t weightIndex = varList != nullptr ? varList->GetFreqWeightIndex() : -1;
    MCStatus status;
    input->Reset();
    while (status.IsOK() && input->HasMore()) {
        const Record* record = input->Next();
        if (record == nullptr) break;
        if (weightIndex >= 0 && static_cast<std::size_t>(weightIndex) < record->Size() &&
            (*record)[static_cast<std::size_t>(weightIndex)] > kLargestWeight) {
            status = MCStatus::Error(kWeightTooLarge);
            break;
        }
        if (Deleted(*record)) continue;
        status = Store(*record);
    }
    if (status.IsOK() && count == 0) status = MCStatus::Error(kNoRecords);
    return status;
}
