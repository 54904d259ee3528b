/*
 * Keeps one accumulator per requested field, chosen by the variable's kind, and runs them over the
 * in-memory store pass by pass until none is still active. A median or hinge request on a
 * continuous field needs the sort cache set first; without it the request is refused. New
 * accumulators take `weightIndex` when they are created, and SetWeightIndex also updates the
 * existing ones. Run offers sorted ranges once, then repeats AddToAll and EndAll.
 */
#include "data/UnivariateStore.h"

#include "data/InitialDataReader.h"
#include "data/MCCateUnivariateVariable.h"
#include "data/MCContUnivariateVariable.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"

UnivariateStore::UnivariateStore(NParMemoIterator* memo_, const MCVarList* varList_)
    : memo(memo_), varList(varList_) {}

// Null for a field with no variable or of another kind. Request stores that null, so the variable
// is not looked up again and later requests return false.
MCUnivariateVariable* UnivariateStore::Create(int32_t field) const {
    const IMCVariable* variable = varList != nullptr ? varList->GetVarAt(field) : nullptr;
    if (variable == nullptr) return nullptr;
    switch (variable->GetKind()) {
        case kKindContinuous: return new MCContUnivariateVariable(field, weightIndex);
        case kKindNumericCategorical:
        case kKindStringCategorical:
            return new MCCateUnivariateVariable(variable->GetCategoryCount(), field, weightIndex);
        default: return nullptr;
    }
}

bool UnivariateStore::Request(int32_t field, int32_t code) {
    auto it = accumulators.find(field);
    if (it == accumulators.end()) {
        it = accumulators.emplace(field, std::unique_ptr<MCUnivariateVariable>(Create(field))).first;
    }
    MCUnivariateVariable* accumulator = it->second.get();
    if (accumulator == nullptr) return false;
    // Only these codes register a sort key, and only for a continuous accumulator; a categorical
    // field goes straight to RequestStatistic.
    const bool needsSorted = code == kStatMedian || code == kStatHinges || code == kStatAll;
    if (needsSorted && dynamic_cast<MCContUnivariateVariable*>(accumulator) != nullptr) {
        // Without a cache, nothing is requested and false is returned, although the accumulator
        // stays in the map.
        if (sortCache == nullptr) return false;
        sortCache->AddKey(field);
        accumulator->SetSortedSource(sortCache);
    }
    accumulator->RequestStatistic(code);
    return true;
}

void UnivariateStore::SetWeightIndex(int32_t index) {
    weightIndex = index;
    for (auto& [field, accumulator] : accumulators) {
        if (accumulator) accumulator->SetWeightIndex(index);
    }
}

void UnivariateStore::SetSortCache(SortCache* cache) { sortCache = cache; }

const MCUnivariateVariable* UnivariateStore::Find(int32_t field) const {
    auto it = accumulators.find(field);
    return it != accumulators.end() ? it->second.get() : nullptr;
}

// Field by field rather than record by record: an accumulator sees the same records in the same
// order either way, and reads one field of each row in a tight loop.
const NPARSortedIterator* UnivariateStore::SortedView(int32_t field) const {
    return sortCache != nullptr ? sortCache->Lookup(field) : nullptr;
}

// Continuous fields go two at a time: their passes' chains of running means overlap in one loop.
MCStatus UnivariateStore::AddToAll(const InitialDataReader& store) {
    // An error stops the loop before the next field, and a continuous field left waiting is then
    // not added either.
    MCStatus status;
    MCContUnivariateVariable* waiting = nullptr;
    for (auto& [field, accumulator] : accumulators) {
        if (!status.IsOK()) break;
        if (!accumulator || !accumulator->IsActive()) continue;
        auto* continuous = dynamic_cast<MCContUnivariateVariable*>(accumulator.get());
        if (continuous == nullptr) {
            status = accumulator->AddStore(store);
        } else if (waiting == nullptr) {
            waiting = continuous;
        } else {
            status = MCContUnivariateVariable::AddStoreTogether(*waiting, *continuous, store);
            waiting = nullptr;
        }
    }
    if (status.IsOK() && waiting != nullptr) status = waiting->AddStore(store);
    return status;
}

MCStatus UnivariateStore::EndAll(bool& again) {
    MCStatus status;
    // `again` ends true when any accumulator is still active after its EndPass, and Run then makes
    // another pass. An accumulator that is already inactive is skipped and gets no further
    // EndPass.
    again = false;
    for (auto& [field, accumulator] : accumulators) {
        if (!status.IsOK()) break;
        if (!accumulator || !accumulator->IsActive()) continue;
        status = accumulator->EndPass();
        if (accumulator->IsActive()) again = true;
    }
    return status;
}

// A field that some worker reads in order is sorted in any case, so its accumulator may take
// the range from that view.
void UnivariateStore::OfferSortedRanges() {
    // A registered key with no accumulator, or with a categorical one, gets no range source.
    if (sortCache == nullptr) return;
    for (int32_t field : sortCache->GetKeys()) {
        auto it = accumulators.find(field);
        if (it == accumulators.end()) continue;
        if (auto* continuous = dynamic_cast<MCContUnivariateVariable*>(it->second.get()))
            continuous->SetRangeSource(sortCache);
    }
}

MCStatus UnivariateStore::Run() {
    MCStatus status;
    const InitialDataReader* store = memo != nullptr ? memo->GetStore() : nullptr;
    // An empty or missing store returns OK without a single pass, so no accumulator gets AddStore
    // or EndPass.
    if (store == nullptr || store->GetCount() == 0) return status;
    // Called before the first pass, so the range sources are in place when AddToAll first runs.
    OfferSortedRanges();
    bool again = true;
    while (status.IsOK() && again) {
        status = AddToAll(*store);
        if (!status.IsOK()) break;
        status = EndAll(again);
    }
    return status;
}
