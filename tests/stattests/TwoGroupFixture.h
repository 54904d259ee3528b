// Runs independent-samples test entries through the planner over a small table: field 0 "x"
// (continuous), field 1 "w" (the frequency weight when weighted), field 2 "g" (string categories,
// the grouping field) and field 3 "id" (a case identifier).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KSmirnowLillieforsWilcoxonFixture.h"
#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

namespace two_group {

struct Case {
    double x;
    int group;  // category index of "g"
    double weight = 1.0;
};

// Cases of two groups from two value lists (group index 0 and 1).
inline std::vector<Case> Groups(const std::vector<double>& first, const std::vector<double>& second)
{
    std::vector<Case> cases;
    for (double x : first) cases.push_back({x, 0});
    for (double x : second) cases.push_back({x, 1});
    return cases;
}

struct GroupRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;

    explicit GroupRun(const std::vector<Case>& cases, bool weighted = false,
                      const std::vector<std::string>& categories = {"A", "B"})
    {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Strings("g", categories));
        list.AddNewVar(fixtures::Continuous("id"));
        if (weighted)
            list.SetFreqWeightVariable(1);
        for (std::size_t i = 0; i < cases.size(); ++i)
            source.Add({cases[i].x, cases[i].weight, static_cast<double>(cases[i].group), static_cast<double>(i + 1)});
    }

    const XMLElement& RunOne(const std::string& key, const MCSettings& entry)
    {
        settings.AddSetting(key, entry);
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        results_.clear();
        for (const auto& result : planner->GetDefaultWorker()->GetResults()) results_.push_back(result.get());
        for (const auto& worker : planner->GetWorkers()) {
            for (const auto& result : worker->GetResults()) results_.push_back(result.get());
        }
        EXPECT_EQ(results_.size(), 1u);
        static const XMLElement empty("Algorithm");
        return results_.empty() ? empty : *results_.front();
    }

private:
    std::vector<const XMLElement*> results_;
};

// An entry on "x" grouped by "g"; with lists, the groups as category values.
inline MCSettings Entry(const std::vector<std::string>& group1 = {}, const std::vector<std::string>& group2 = {})
{
    MCSettings entry;
    entry.AddSetting("variableName", "x");
    entry.AddSetting("groupVariableName", "g");
    if (!group1.empty() || !group2.empty()) {
        entry.AddSetting("userSpecifyGroupList", true);
        entry.AddSetting("group1List", group1);
        entry.AddSetting("group2List", group2);
    }
    return entry;
}

using one_sample::Messages;
using one_sample::Number;
using one_sample::Rows;
using one_sample::Table;
using one_sample::Value;

}  // namespace two_group
