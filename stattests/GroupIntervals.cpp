#include "stattests/GroupIntervals.h"

#include "data/DescriptiveTypes.h"
#include "output/ResultTables.h"

GroupIntervals::GroupIntervals(int32_t valueIndex, int32_t weightIndex) : accumulator(valueIndex, weightIndex)
{
    accumulator.RequestStatistic(kStatIntervals);
}

XMLElement* AddGroupTable(XMLElement& parent, int32_t index, const std::string& groupIndex, double n)
{
    XMLElement* table = result_tables::AddStructuredTable(parent, "Group" + std::to_string(index));
    result_tables::AddAttribute(*table, "GroupIndex", groupIndex);
    result_tables::AddDoubleAttribute(*table, "N", n);
    return table;
}
