// Creates the numbered test trees of the planner settings. Numbers follow the order in which
// trees are started, so callers start them in the order the tests should be numbered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "config/FieldKinds.h"

class TestTrees {
public:
    explicit TestTrees(MCSettings& planner) : planner_(planner) {}

    // A tree for a test on one field; `group` (independent samples) is written when not empty.
    MCSettings StartSingle(const std::string& algorithm, const UsableField& field,
                           const std::string& group = {});
    // A tree for a test on several fields: names and origins as lists.
    MCSettings StartSeveral(const std::string& algorithm, const std::vector<UsableField>& fields);
    void Add(const std::string& algorithm, const MCSettings& tree);
    // Numbers and adds a tree chosen by automatic selection, under its "algorithmName".
    void AddSelected(MCSettings tree);

    bool Empty() const { return counter_ < 0; }

private:
    int32_t Next() { return ++counter_; }

    MCSettings& planner_;
    int32_t counter_ = -1;
};
