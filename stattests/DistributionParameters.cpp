/*
 * Marks which parameters a fitted test estimates, feeds the first pass to a mean-and-deviation
 * accumulator made on demand, and copies the estimates into the public parameters once the pass
 * has ended.
 */
#include "stattests/DistributionParameters.h"

#include <cmath>
#include <new>

#include "data/DescriptiveTypes.h"

bool DistributionParameters::Request(Estimate which, int32_t field_, int32_t weightField)
{
    // The range needs only the field, so a range-only request makes no accumulator.
    if (which == kRange) {
        estimateRange = true;
        field = static_cast<std::size_t>(field_);
        return true;
    }
    // One accumulator serves both the mean and the standard deviation, so a second request reuses
    // it.
    if (!sample) {
        try {
            sample = std::make_unique<MCContUnivariateVariable>(field_, weightField);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    sample->RequestStatistic(kStatMeanStdDev);
    (which == kMean ? estimateMean : estimateStdDev) = true;
    return true;
}

void DistributionParameters::EndPass()
{
    if (sample)
        sample->EndPass();
}

void DistributionParameters::TakeEstimates()
{
    if (estimateRange) {
        minimum = sampleMinimum;
        maximum = sampleMaximum;
    }
    // The range is copied before this return, so it is taken even without an accumulator.
    if (!sample)
        return;
    if (estimateMean)
        mean = sample->GetMean();
    if (estimateStdDev)
        stdDev = sample->GetStdDev();
}

bool DistributionParameters::Representable() const
{
    for (double parameter : {minimum, maximum, mean, stdDev}) {
        // Missing parameters pass; an estimate that overflowed to infinity makes this false.
        if (!MCMV::IsMissing(parameter) && !std::isfinite(parameter))
            return false;
    }
    return true;
}
