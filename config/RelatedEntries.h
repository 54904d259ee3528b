// The related-samples test entries: one test tree per usable group of fields, and the
// warnings about field kinds no selected test used and about unusable field counts.
#pragma once

#include <string>
#include <vector>

#include "config/FamilyContext.h"

bool IsRelatedEntry(const std::string& name);

// Builds the trees of the selected entries in `entries`, then adds the family's warnings.
void BuildRelatedEntries(FamilyContext& context, const std::vector<std::string>& fields,
                         const EntryRun& entries);
