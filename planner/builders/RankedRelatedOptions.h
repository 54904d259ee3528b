// The builder steps that Friedman's test and Kendall's W share: two or more continuous related
// fields and the multiple-comparison option.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "stattests/NPARTest.h"

class NPARPlanner;

struct RankedRelatedCodes {
    int32_t badComparison;
    int32_t notFound;
    int32_t tooFewFields;
    int32_t notContinuous;
    int32_t missing;
};

using RankedRelatedFactory = std::function<std::unique_ptr<NPARTest>(std::unique_ptr<MCSettings>)>;

MCStatus BuildRankedRelated(NPARPlanner& planner, const MCSettings& entry, const RankedRelatedCodes& codes,
                            const RankedRelatedFactory& create);
