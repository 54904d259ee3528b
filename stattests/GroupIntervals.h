// The distribution of one group's values as the "Interval" table: 400 equal intervals over the
// group's range. Two passes over the group's records: the first finds the range, the second
// fills the intervals (a value of exactly 0 is counted apart, as for a whole field).
#pragma once

#include <cstdint>
#include <string>

#include "algcore/Record.h"
#include "algcore/XMLElement.h"
#include "data/MCContUnivariateVariable.h"

class GroupIntervals {
public:
    GroupIntervals(int32_t valueIndex, int32_t weightIndex);

    void Add(const Record& record) { accumulator.AddRecord(&record); }
    void EndPass() { accumulator.EndPass(); }
    const IntervalList& Intervals() const { return accumulator.GetIntervals(); }

private:
    MCContUnivariateVariable accumulator;
};

// "Group<index>" under `parent`, with "GroupIndex" and "N"; the caller adds the rest.
XMLElement* AddGroupTable(XMLElement& parent, int32_t index, const std::string& groupIndex, double n);
