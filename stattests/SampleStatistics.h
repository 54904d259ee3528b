// Distribution parameters estimated from the sample in a first pass over the data, for tests
// that fit a distribution before measuring the fit.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "data/MCContUnivariateVariable.h"

// Asks `accumulator` (created on first use for the field and weight) for one statistic code of
// data/DescriptiveTypes.h. False when the accumulator cannot be created.
inline bool RequestSampleStatistic(std::unique_ptr<MCContUnivariateVariable>& accumulator, int32_t field,
                                   int32_t weightField, int32_t code)
{
    if (!accumulator) {
        try {
            accumulator = std::make_unique<MCContUnivariateVariable>(field, weightField);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    accumulator->RequestStatistic(code);
    return true;
}
