/*
 * Reads the "variableName" list, checks its length and each field's kind, and writes the positions
 * only when no error was recorded.
 */
#include "planner/builders/RelatedFields.h"

#include "planner/NPARPlanner.h"

std::vector<int32_t> ResolveRelatedFields(BuilderContext& ctx, const RelatedFieldCodes& codes, std::size_t minCount,
                                          int64_t maxCount, std::initializer_list<int32_t> kinds)
{
    std::vector<int32_t> fields = ctx.ResolveFields("variableName", codes.nameMissing, codes.notFound);
    if (ctx.HasError())
        return {};
    // With minCount 2 and maxCount 2, one field fails tooFew and three fail tooMany.
    if (fields.size() < minCount)
        ctx.Fail(codes.tooFew);
    else if (maxCount >= 0 && fields.size() > static_cast<std::size_t>(maxCount))
        ctx.Fail(codes.tooMany);
    // Every field is checked, not just the first wrong one, so each bad field gets its own error.
    for (int32_t field : fields)
        ctx.CheckKind(field, kinds, codes.wrongKind);
    if (ctx.HasError())
        return {};
    ctx.Out().AddSetting("variableIndex", fields);
    return fields;
}

void RequestRelatedStatistics(BuilderContext& ctx, const std::vector<int32_t>& fields)
{
    for (int32_t field : fields)
        ctx.Planner().RequestFieldStatistics(field);
}
