// Read-only view of the per-field descriptive statistics, given to every test.
//
// Every query takes a field index. When the store has no accumulator for that field, or the
// accumulator is of the other kind (continuous versus categorical), the query answers "none":
// -1 for counts and category indices, MCMV::Missing() for values, false for the booleans and
// an empty list for GetIntervals. The operations are virtual so that a test's unit tests can
// supply their own figures.
#pragma once

#include <cstdint>

#include "data/DescriptiveTypes.h"

class NPARSortedIterator;
class UnivariateStore;

class UnivariateResults {
public:
    explicit UnivariateResults(const UnivariateStore* store) : store_(store) {}
    virtual ~UnivariateResults() = default;

    // Sum of the truncated case weights of the records counted for the field.
    virtual int64_t GetTotalN(int32_t field) const;
    virtual bool HasStatistics(int32_t field) const;
    virtual double GetMean(int32_t field) const;
    virtual double GetMaximum(int32_t field) const;
    virtual double GetMinimum(int32_t field) const;
    virtual double GetMedian(int32_t field) const;
    virtual double GetLowerHinge(int32_t field) const;
    virtual double GetUpperHinge(int32_t field) const;
    virtual double GetStdDev(int32_t field) const;
    virtual const IntervalList& GetIntervals(int32_t field) const;
    virtual int32_t GetMedianCategory(int32_t field) const;
    virtual int64_t GetMaxCount(int32_t field) const;
    // Copies the field's counts (every category index 0..count-1, zero counts included) into
    // `counts`; false, with `counts` unchanged, when the field has no categorical accumulator.
    virtual bool GetCategoryCounts(int32_t field, CategoryCounts& counts) const;
    virtual int32_t GetCategoryCount(int32_t field) const;
    // The stored records in ascending order of a field registered as a sort key, for a test
    // that reads the records in another order but ranks by this field: it can rank from here
    // instead of sorting again. Null when there is no such view (and outside a run).
    virtual const NPARSortedIterator* GetSortedView(int32_t field) const;

protected:
    const UnivariateStore* store_;
};
