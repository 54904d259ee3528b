#include "stattests/DistributionParameters.h"

#include <cmath>
#include <new>

#include "data/DescriptiveTypes.h"

bool DistributionParameters::Request(Estimate which, int32_t field, int32_t weightField)
{
    if (!sample) {
        try {
            sample = std::make_unique<MCContUnivariateVariable>(field, weightField);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    switch (which) {
    case kRange:
        estimateRange = true;
        sample->RequestStatistic(kStatMaximum);
        sample->RequestStatistic(kStatMinimum);
        break;
    case kMean:
        estimateMean = true;
        sample->RequestStatistic(kStatMeanStdDev);
        break;
    case kStdDev:
        estimateStdDev = true;
        sample->RequestStatistic(kStatMeanStdDev);
        break;
    }
    return true;
}

void DistributionParameters::AddRecord(const Record* record)
{
    if (sample)
        sample->AddRecord(record);
}

void DistributionParameters::EndPass()
{
    if (sample)
        sample->EndPass();
}

void DistributionParameters::TakeEstimates()
{
    if (!sample)
        return;
    if (estimateRange) {
        minimum = sample->GetMinimum();
        maximum = sample->GetMaximum();
    }
    if (estimateMean)
        mean = sample->GetMean();
    if (estimateStdDev)
        stdDev = sample->GetStdDev();
}

bool DistributionParameters::Representable() const
{
    for (double parameter : {minimum, maximum, mean, stdDev}) {
        if (!MCMV::IsMissing(parameter) && !std::isfinite(parameter))
            return false;
    }
    return true;
}
