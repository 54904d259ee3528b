// The independent-samples test entries: one test tree per entry and usable test field, built
// once all of the family's entries are known, and the warnings about the group and the fields.
#pragma once

#include <string>
#include <vector>

#include "config/FamilyContext.h"

bool IsIndependentEntry(const std::string& name);

void BuildIndependentEntries(FamilyContext& context, const std::vector<std::string>& fields,
                             const std::string& group, const EntryRun& entries);
