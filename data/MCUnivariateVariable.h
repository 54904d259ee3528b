// A per-field descriptive accumulator, filled by the store's shared descriptive pass.
#pragma once

#include <cstdint>
#include <set>

#include "algcore/MCStatus.h"
#include "algcore/Record.h"
#include "data/FieldMissing.h"

class InitialDataReader;
class SortCache;

class MCUnivariateVariable {
public:
    virtual ~MCUnivariateVariable() = default;

    // Adds the code and the codes it needs; false for a code this kind does not support.
    virtual bool RequestStatistic(int32_t code, int64_t value = 0) = 0;
    virtual MCStatus AddRecord(const Record* record) = 0;
    // Adds every stored record whose field value is not missing, in store order: the same as
    // AddRecord on each of them, which a kind may do faster reading the store's rows directly.
    virtual MCStatus AddStore(const InitialDataReader& store);
    // Finishes a pass; an accumulator still active afterwards wants another pass.
    virtual MCStatus EndPass() = 0;
    virtual void SetSortedSource(SortCache* cache) { sortedSource = cache; }
    // Whether the field's value in `record` is missing for this accumulator.
    virtual bool IsMissingIn(const Record& record) const = 0;

    bool IsActive() const { return active; }
    void SetWeightIndex(int32_t index) { weightIndex = index; }
    int64_t GetTotalN() const { return totalN; }
    bool IsRequested(int32_t code) const { return requested.count(code) != 0; }

protected:
    MCUnivariateVariable(int32_t fieldIndex_, int32_t weightIndex_)
        : fieldIndex(fieldIndex_), weightIndex(weightIndex_) {}

    // The record's frequency weight as a count; every record counts once when unweighted.
    int64_t WeightOf(const Record& record) const {
        if (weightIndex < 0 || static_cast<std::size_t>(weightIndex) >= record.Size()) return 1;
        return TruncatedWeight(record[static_cast<std::size_t>(weightIndex)]);
    }

    bool active = true;
    int32_t fieldIndex;
    int32_t weightIndex;
    int64_t totalN = 0;
    SortCache* sortedSource = nullptr;
    std::set<int32_t> requested;
};
