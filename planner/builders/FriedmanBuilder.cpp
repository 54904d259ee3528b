// Builder of "RFriedmansTwoWayByRanks": two or more continuous related fields.
#include "planner/Builders.h"
#include "planner/builders/RankedRelatedOptions.h"
#include "stattests/NPARFriedman.h"

MCStatus BuildFriedman(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    // The shared builder for ranked related fields does the work. This builder supplies only its
    // error codes and a factory that wraps the finished settings in the Friedman test.
    const RankedRelatedCodes codes{221801, 221803, 221809, 221804, 221811};
    return BuildRankedRelated(planner, entry, codes, [](std::unique_ptr<MCSettings> settings) {
        return std::make_unique<NPARFriedman>(std::move(settings));
    });
}
