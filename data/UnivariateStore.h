// The planner's per-field descriptive accumulators and their one shared descriptive pass over
// the in-memory records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "data/MCUnivariateVariable.h"

class InitialDataReader;
class NParMemoIterator;
class NPARSortedIterator;
class SortCache;

class UnivariateStore {
public:
    UnivariateStore(NParMemoIterator* memo, const MCVarList* varList);

    // Creates the field's accumulator on first use (by the field's kind; date/time and unknown
    // kinds get none) and requests the statistic. Codes 4, 5 and 9 of a continuous field need
    // the sort cache, and register the field as a sort key there. False when the field has no
    // accumulator or the code needs a missing sort cache.
    bool Request(int32_t field, int32_t code);
    void SetWeightIndex(int32_t index);
    void SetSortCache(SortCache* cache);
    // One pass over the stored records for all accumulators (two when intervals are asked).
    // Error 220005 when hinges are asked for a field whose sorted view was not built.
    MCStatus Run();

    // The field's accumulator, null when none.
    const MCUnivariateVariable* Find(int32_t field) const;
    // The sorted view of a registered sort key (built now if it was not yet), null when none.
    const NPARSortedIterator* SortedView(int32_t field) const;

private:
    MCUnivariateVariable* Create(int32_t field) const;
    MCStatus AddToAll(const InitialDataReader& store);
    MCStatus EndAll(bool& again);
    void OfferSortedRanges();

    NParMemoIterator* memo;
    int32_t weightIndex = -1;
    const MCVarList* varList;
    std::map<int32_t, std::unique_ptr<MCUnivariateVariable>> accumulators;
    SortCache* sortCache = nullptr;
};
