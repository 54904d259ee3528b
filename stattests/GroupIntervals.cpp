/*
 * Constructs the two-pass interval accumulator and writes the per-group header table that callers
 * then fill.
 */
#include "stattests/GroupIntervals.h"

#include "output/ResultTables.h"

GroupIntervals::GroupIntervals(int32_t valueIndex, int32_t weightIndex_)
    : valueField(static_cast<std::size_t>(valueIndex)), weightIndex(weightIndex_)
{
}

// The table name takes the integer `index`, while the "GroupIndex" attribute takes the separate
// string `groupIndex`, so the two need not agree.
XMLElement* AddGroupTable(XMLElement& parent, int32_t index, const std::string& groupIndex, double n)
{
    XMLElement* table = result_tables::AddStructuredTable(parent, "Group" + std::to_string(index));
    result_tables::AddAttribute(*table, "GroupIndex", groupIndex);
    result_tables::AddDoubleAttribute(*table, "N", n);
    return table;
}
