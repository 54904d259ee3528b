// What a family's entries need while they build their test trees.
#pragma once

#include <vector>

#include "algcore/MCSettings.h"
#include "config/FieldKinds.h"
#include "config/TestTrees.h"
#include "config/TranslationWarnings.h"

struct FamilyContext {
    const FieldClassifier& classifier;
    TestTrees& trees;
    WarningList& warnings;
};

// The test entries that follow a family's marker, in document order.
using EntryRun = std::vector<const MCSetting*>;
