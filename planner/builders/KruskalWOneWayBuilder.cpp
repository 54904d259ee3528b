// Builder of "IKruskalWallis": a continuous test field, a categorical grouping field of at least
// two categories, and the multiple-comparison option.
#include <memory>

#include "planner/BuilderContext.h"
#include "planner/Builders.h"
#include "planner/NPARPlanner.h"
#include "planner/builders/KSampleFields.h"
#include "stattests/NPARKruskalWOneWay.h"

namespace {

constexpr int32_t kBadComparison = 222101;
constexpr int32_t kFieldMissing = 222103;
constexpr int32_t kNotContinuous = 222109;
constexpr int32_t kGroupNotCategorical = 222110;
constexpr int32_t kTooFewGroups = 222115;
constexpr int32_t kBadGroupRange = 222119;

// One code covers a missing or unknown name for both the test field and the grouping field.
constexpr KSampleCodes kCodes{kFieldMissing, kFieldMissing, kNotContinuous, kFieldMissing,
                              kFieldMissing, kGroupNotCategorical, kTooFewGroups, kBadGroupRange};

}  // namespace

MCStatus BuildKruskalWOneWay(NPARPlanner& planner, const MCSettings& entry, const std::string&)
{
    BuilderContext ctx(planner, entry);
    ctx.AddSigLevel();
    ctx.AddWeightIndex();
    // Field is -1 after any error. The comparison type is still read, so an invalid type is
    // recorded alongside earlier errors.
    const int32_t field = ResolveKSampleFields(ctx, kCodes);
    WriteComparisonType(ctx, kBadComparison);
    ctx.RequestOriginStatistics();
    auto test = std::make_unique<NPARKruskalWOneWay>(ctx.TakeSettings());
    // Statistics are requested only without errors, because field may then be -1.
    if (!ctx.HasError())
        planner.RequestFieldStatistics(field);
    return ctx.Finish(std::move(test), WorkerChoice::kKeyed, field);
}
