// Runs related-samples entries through the planner over a small table: fields 0 "a" and 1 "b"
// (continuous; differences are b - a), 2 "w" (the frequency weight when weighted), 3 "c" (a
// continuous field of another purpose), 4 "p" and 5 "q" (numeric categorical, ordinal, categories
// 1..3), 6 "s" and 7 "t" (string categorical).
#pragma once

#include <string>
#include <vector>

#include "stattests/KSmirnowLillieforsWilcoxonFixture.h"

namespace related {

using one_sample::Messages;
using one_sample::Number;
using one_sample::Rows;
using one_sample::Table;
using one_sample::Value;

enum Field { kA = 0, kB = 1, kW = 2, kC = 3, kP = 4, kQ = 5, kS = 6, kT = 7 };

struct RelatedRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;

    explicit RelatedRun(bool weighted = false, std::vector<std::string> strings = {"no", "yes"})
    {
        list.AddNewVar(fixtures::Continuous("a"));
        list.AddNewVar(fixtures::Continuous("b"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Continuous("c"));
        list.AddNewVar(fixtures::Numeric("p", 3, true));
        list.AddNewVar(fixtures::Numeric("q", 3, true));
        list.AddNewVar(fixtures::Strings("s", strings));
        list.AddNewVar(fixtures::Strings("t", strings));
        if (weighted)
            list.SetFreqWeightVariable(kW);
    }

    // One record; fields not given are 0 (category index 0 for the categorical ones).
    void Add(double a, double b, double w = 1.0, double p = 0, double q = 0, double s = 0, double t = 0)
    {
        source.Add({a, b, w, 0.0, p, q, s, t});
    }
    // Pairs (0, d) for every difference d, with weights (default 1).
    void AddDifferences(const std::vector<double>& d, const std::vector<double>& w = {})
    {
        for (std::size_t i = 0; i < d.size(); ++i)
            Add(0.0, d[i], w.empty() ? 1.0 : w[i]);
    }

    const XMLElement& RunOne(const std::string& key, const MCSettings& entry)
    {
        settings.AddSetting(key, entry);
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        results_.clear();
        for (const auto& result : planner->GetDefaultWorker()->GetResults())
            results_.push_back(result.get());
        for (const auto& worker : planner->GetWorkers())
            for (const auto& result : worker->GetResults())
                results_.push_back(result.get());
        EXPECT_EQ(results_.size(), 1u);
        static const XMLElement empty("Algorithm");
        return results_.empty() ? empty : *results_.front();
    }

private:
    std::vector<const XMLElement*> results_;
};

// An entry naming its fields in "variableName".
inline MCSettings Entry(const std::vector<std::string>& fields)
{
    MCSettings entry;
    entry.AddSetting("variableName", fields);
    return entry;
}

}  // namespace related
