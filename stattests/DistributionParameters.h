// Parameters of a hypothesised distribution, each given by the user or estimated from the sample
// in a first pass over the data, for tests that fit a distribution before measuring the fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "algcore/MCMV.h"
#include "algcore/Record.h"
#include "algcore/RecordIterator.h"
#include "data/MCContUnivariateVariable.h"
#include "data/RunningRange.h"

class DistributionParameters {
public:
    enum Estimate : int32_t { kRange, kMean, kStdDev };

    // Marks one parameter for estimation from `field` (weighted by `weightField`). False when the
    // accumulator cannot be created.
    bool Request(Estimate which, int32_t field, int32_t weightField);
    bool EstimatesRange() const { return estimateRange; }

    // The first pass: every valid record, then its end.
    void AddRecord(const Record* record)
    {
        if (estimateRange)
            AddToRange((*record)[field]);
        if (sample)
            sample->AddRecord(record);
    }
    // AddRecord on each row of the run in turn; the range is followed in locals, so that the
    // loop does not write it back for every value.
    void AddRun(const RecordRun& run)
    {
        if (estimateRange) {
            double low = sampleMinimum;
            double high = sampleMaximum;
            const double* x = run.rows + field;
            for (std::size_t i = 0; i < run.count; ++i, x += run.width) {
                running_range::TakeMinimum(low, *x);
                running_range::TakeMaximum(high, *x);
            }
            sampleMinimum = low;
            sampleMaximum = high;
        }
        if (sample)
            sample->AddRun(run);
    }
    void EndPass();
    // Replaces the parameters marked for estimation by the sample's values.
    void TakeEstimates();
    // Whether every parameter is missing or a finite number: an estimate can overflow.
    bool Representable() const;

    double minimum = MCMV::Missing();
    double maximum = MCMV::Missing();
    double mean = MCMV::Missing();
    double stdDev = MCMV::Missing();

private:
    // The range is followed here, by the descriptive accumulator's rule (the first of equal
    // values stays), so that a test that needs only the range makes no accumulator at all.
    void AddToRange(double x)
    {
        running_range::TakeMinimum(sampleMinimum, x);
        running_range::TakeMaximum(sampleMaximum, x);
    }

    // Mean and standard deviation, when asked for.
    std::unique_ptr<MCContUnivariateVariable> sample;
    std::size_t field = 0;
    double sampleMinimum = MCMV::Missing();
    double sampleMaximum = MCMV::Missing();
    bool estimateRange = false;
    bool estimateMean = false;
    bool estimateStdDev = false;
};
