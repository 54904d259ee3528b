/*
 * Keeps one optional box plot per group slot and writes their tables. Start sizes the vector to
 * the group count and fills only the slots with data. The Add calls, EndQuantilePass and Median
 * then act on the filled slots alone, so a slot without data stays empty and is skipped by every
 * step. AddInfoTable writes one table per filled slot.
 */
#include "stattests/GroupBoxPlots.h"

#include "output/ResultTables.h"

void GroupBoxPlots::Start(const KSampleGroups& groups, int32_t valueIndex, int32_t weightIndex)
{
    // assign drops any plots from an earlier Start. Start must come before any Add, because the
    // slot index of every later call is taken into this vector.
    plots.assign(static_cast<std::size_t>(groups.Size()), std::nullopt);
    for (int64_t slot : groups.SlotsWithData())
        plots[static_cast<std::size_t>(slot)].emplace(groups.CountOf(slot), valueIndex, weightIndex, -1);
}

void GroupBoxPlots::EndQuantilePass()
{
    for (auto it = plots.rbegin(); it != plots.rend(); ++it) {
        if (*it)
            (*it)->EndQuantilePass();
    }
}

double GroupBoxPlots::Median(int64_t slot) const
{
    const auto& plot = plots[static_cast<std::size_t>(slot)];
    return plot ? plot->Median() : MCMV::Missing();
}

void GroupBoxPlots::AddInfoTable(XMLElement& algorithm, int32_t groupFieldIndex, const KSampleGroups& groups,
                                 const std::vector<std::pair<std::string, std::string>>& attributes,
                                 const GroupAttributes& groupAttributes) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "BoxPlotInfo");
    result_tables::AddIntegerAttribute(*table, "GroupFieldIndex", groupFieldIndex);
    result_tables::AddIntegerAttribute(*table, "GroupCount", groups.Size());
    for (const auto& [name, value] : attributes)
        result_tables::AddAttribute(*table, name, value);
    for (std::size_t slot = 0; slot < plots.size(); ++slot) {
        if (!plots[slot])
            continue;
        // Tables are named by category code, not by slot: with a first code of 3, slot 0 becomes
        // "Group3" with GroupIndex 3.
        const int64_t code = groups.CodeOf(static_cast<int64_t>(slot));
        XMLElement* group = result_tables::AddStructuredTable(*table, "Group" + std::to_string(code));
        result_tables::AddIntegerAttribute(*group, "GroupIndex", code);
        if (groupAttributes)
            groupAttributes(static_cast<int64_t>(slot), *group);
        plots[slot]->AddTables(*group);
    }
}
