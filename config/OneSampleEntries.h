// The one-sample test entries: one test tree per usable field, and the warnings about fields
// and tests that found no use.
#pragma once

#include <string>
#include <vector>

#include "config/FamilyContext.h"

bool IsOneSampleEntry(const std::string& name);

// Builds the trees of the selected entries in `entries`, then adds the family's warnings.
void BuildOneSampleEntries(FamilyContext& context, const std::vector<std::string>& fields,
                           const EntryRun& entries);
