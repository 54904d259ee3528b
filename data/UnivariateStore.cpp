#include "data/UnivariateStore.h"

#include "data/MCCateUnivariateVariable.h"
#include "data/MCContUnivariateVariable.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"

UnivariateStore::UnivariateStore(NParMemoIterator* memo_, const MCVarList* varList_)
    : memo(memo_), varList(varList_) {}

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
    const bool needsSorted = code == kStatMedian || code == kStatHinges || code == kStatAll;
    if (needsSorted && dynamic_cast<MCContUnivariateVariable*>(accumulator) != nullptr) {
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

MCStatus UnivariateStore::AddToAll(const Record* record) {
    MCStatus status;
    for (auto& [field, accumulator] : accumulators) {
        if (!status.IsOK()) break;
        if (accumulator && accumulator->IsActive() && !accumulator->IsMissingIn(*record)) {
            status = accumulator->AddRecord(record);
        }
    }
    return status;
}

MCStatus UnivariateStore::EndAll(bool& again) {
    MCStatus status;
    again = false;
    for (auto& [field, accumulator] : accumulators) {
        if (!status.IsOK()) break;
        if (!accumulator || !accumulator->IsActive()) continue;
        status = accumulator->EndPass();
        if (accumulator->IsActive()) again = true;
    }
    return status;
}

MCStatus UnivariateStore::Run() {
    MCStatus status;
    if (memo == nullptr) return status;
    memo->Reset();
    if (!memo->HasMore()) return status;
    bool again = true;
    while (status.IsOK() && again) {
        while (status.IsOK() && memo->HasMore()) {
            const Record* record = memo->Next();
            if (record == nullptr) break;
            status = AddToAll(record);
        }
        if (!status.IsOK()) break;
        status = EndAll(again);
        if (again) memo->Reset();
    }
    return status;
}
