// Builder of "RKendallsCoefficient": two or more continuous related fields.
#include "planner/Builders.h"
#include "planner/builders/RankedRelatedOptions.h"
#include "stattests/NPARKendallsW.h"

MCStatus BuildKendallsW(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    // The values fill RankedRelatedCodes in its field order: badComparison, notFound,
    // tooFewFields, notContinuous, missing.
    const RankedRelatedCodes codes{221901, 221903, 221909, 221904, 221911};
    // The factory only wraps the finished settings. All field and option checks happen in
    // BuildRankedRelated.
    return BuildRankedRelated(planner, entry, codes, [](std::unique_ptr<MCSettings> settings) {
        return std::make_unique<NPARKendallsW>(std::move(settings));
    });
}
