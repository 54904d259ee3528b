// Runs k-sample test entries through the planner over a small table: field 0 "x" (continuous),
// field 1 "w" (the frequency weight when weighted) and field 2 "g" (categorical, categories
// 1..k, category index = value - 1).
#pragma once

#include <string>
#include <vector>

#include "stattests/KSmirnowLillieforsWilcoxonFixture.h"

namespace k_sample {

struct Row {
    double x;
    int group;  // category index
    double w = 1.0;
};

// One entry on x by g with `options` (name, value) strings.
inline MCSettings Entry(const std::vector<std::pair<std::string, std::string>>& options = {})
{
    MCSettings entry;
    entry.AddSetting("variableName", "x");
    entry.AddSetting("groupVariableName", "g");
    for (const auto& [name, value] : options)
        entry.AddSetting(name, value);
    return entry;
}

struct GroupedRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;

    GroupedRun(const std::vector<Row>& rows, int categories, bool weighted = false)
    {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Numeric("g", categories));
        if (weighted)
            list.SetFreqWeightVariable(1);
        for (const Row& row : rows)
            source.Add({row.x, row.w, static_cast<double>(row.group)});
    }

    // Groups of values, group i being category index i.
    static std::vector<Row> Groups(const std::vector<std::vector<double>>& values)
    {
        std::vector<Row> rows;
        for (std::size_t g = 0; g < values.size(); ++g)
            for (double x : values[g])
                rows.push_back({x, static_cast<int>(g)});
        return rows;
    }

    const XMLElement& RunOne(const std::string& key, const MCSettings& entry)
    {
        settings.AddSetting(key, entry);
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        for (const auto& worker : planner->GetWorkers())
            if (!worker->GetResults().empty())
                return *worker->GetResults().front();
        static const XMLElement empty("Algorithm");
        ADD_FAILURE() << "no result";
        return empty;
    }
};

// The `Row` texts of a simple table inside a structured table ("PairwiseResult/Content").
inline std::vector<std::string> TableRows(const XMLElement& result, const std::string& structured,
                                          const std::string& simple)
{
    const XMLElement* table = one_sample::Table(result, structured);
    if (table == nullptr)
        return {};
    const XMLElement* inner = one_sample::Table(*table, simple);
    return inner == nullptr ? std::vector<std::string>{} : one_sample::Rows(*inner);
}

inline std::vector<double> Cells(const std::string& row)
{
    std::vector<double> cells;
    std::size_t start = 0;
    while (start <= row.size()) {
        const std::size_t end = std::min(row.find(';', start), row.size());
        const std::string cell = row.substr(start, end - start);
        cells.push_back(cell.empty() || cell == "__MISSING__" ? MCMV::Missing() : std::stod(cell));
        start = end + 1;
    }
    return cells;
}

}  // namespace k_sample
