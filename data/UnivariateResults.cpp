/*
 * Answers each query by finding the field's accumulator in the store and casting it to the kind
 * the query needs. A missing accumulator or a failed cast gives the "none" value of the return
 * type. The helpers below keep the null-store check and the cast in one place, so each getter is
 * one line. GetSortedView goes through the store to its sort cache, which may sort the field on
 * that first call.
 */
#include "data/UnivariateResults.h"

#include "algcore/MCMV.h"
#include "data/MCCateUnivariateVariable.h"
#include "data/MCContUnivariateVariable.h"
#include "data/UnivariateStore.h"

namespace {

// dynamic_cast yields null for a categorical accumulator, which is how a continuous query on a
// categorical field ends up as Missing.
const MCContUnivariateVariable* Continuous(const UnivariateStore* store, int32_t field) {
    return store != nullptr ? dynamic_cast<const MCContUnivariateVariable*>(store->Find(field)) : nullptr;
}

const MCCateUnivariateVariable* Categorical(const UnivariateStore* store, int32_t field) {
    return store != nullptr ? dynamic_cast<const MCCateUnivariateVariable*>(store->Find(field)) : nullptr;
}

// `get` is called only when a continuous accumulator exists. For example, GetMean for a field with
// no accumulator returns MCMV::Missing() and never calls the lambda.
template <typename Getter>
double ContinuousValue(const UnivariateStore* store, int32_t field, Getter get) {
    const MCContUnivariateVariable* accumulator = Continuous(store, field);
    return accumulator != nullptr ? get(*accumulator) : MCMV::Missing();
}

}  // namespace

// -1 keeps a field without an accumulator apart from any total the accumulator itself reports.
int64_t UnivariateResults::GetTotalN(int32_t field) const {
    const MCUnivariateVariable* accumulator = store_ != nullptr ? store_->Find(field) : nullptr;
    return accumulator != nullptr ? accumulator->GetTotalN() : -1;
}

// True for either kind of accumulator. A field the store could not create an accumulator for is
// stored as null, and so counts as having none.
bool UnivariateResults::HasStatistics(int32_t field) const {
    return store_ != nullptr && store_->Find(field) != nullptr;
}

double UnivariateResults::GetMean(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetMean(); });
}
double UnivariateResults::GetMaximum(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetMaximum(); });
}
double UnivariateResults::GetMinimum(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetMinimum(); });
}
double UnivariateResults::GetMedian(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetMedian(); });
}
double UnivariateResults::GetLowerHinge(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetLowerHinge(); });
}
double UnivariateResults::GetUpperHinge(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetUpperHinge(); });
}
double UnivariateResults::GetStdDev(int32_t field) const {
    return ContinuousValue(store_, field, [](const auto& a) { return a.GetStdDev(); });
}

const IntervalList& UnivariateResults::GetIntervals(int32_t field) const {
    // A function-local static, so the reference returned for a field without intervals stays valid
    // after the call.
    static const IntervalList kEmpty;
    const MCContUnivariateVariable* accumulator = Continuous(store_, field);
    return accumulator != nullptr ? accumulator->GetIntervals() : kEmpty;
}

int32_t UnivariateResults::GetMedianCategory(int32_t field) const {
    const MCCateUnivariateVariable* accumulator = Categorical(store_, field);
    return accumulator != nullptr ? accumulator->GetMedianCategory() : -1;
}

int64_t UnivariateResults::GetMaxCount(int32_t field) const {
    const MCCateUnivariateVariable* accumulator = Categorical(store_, field);
    return accumulator != nullptr ? accumulator->GetMaxCount() : -1;
}

bool UnivariateResults::GetCategoryCounts(int32_t field, CategoryCounts& counts) const {
    const MCCateUnivariateVariable* accumulator = Categorical(store_, field);
    if (accumulator == nullptr) return false;
    counts = accumulator->GetCounts();
    return true;
}

int32_t UnivariateResults::GetCategoryCount(int32_t field) const {
    const MCCateUnivariateVariable* accumulator = Categorical(store_, field);
    return accumulator != nullptr ? accumulator->GetCategoryCount() : -1;
}

// A null result covers three cases: no store, a field not registered as a key, and a sort that
// failed.
const NPARSortedIterator* UnivariateResults::GetSortedView(int32_t field) const {
    return store_ != nullptr ? store_->SortedView(field) : nullptr;
}
