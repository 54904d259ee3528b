// Runs a related-samples entry on several fields through the planner over a small table and
// reads its result element back. The fields are given as variables; rows hold one value per
// field, then (when weighted) the weight as the last column.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KSmirnowLillieforsWilcoxonFixture.h"

namespace k_related {

using one_sample::Messages;
using one_sample::Number;
using one_sample::Rows;
using one_sample::Table;
using one_sample::Value;

struct FieldsRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;
    std::vector<const XMLElement*> results;

    // `weighted`: the last column of every row is the frequency weight.
    FieldsRun(std::vector<std::unique_ptr<IMCVariable>> variables, const std::vector<std::vector<double>>& rows,
               bool weighted = false)
    {
        for (auto& variable : variables)
            list.AddNewVar(std::move(variable));
        if (weighted)
            list.SetFreqWeightVariable(list.AddNewVar(fixtures::Continuous("weight")));
        for (const auto& row : rows)
            source.Add(row);
    }

    // Runs one entry on the named fields and returns its single result element.
    const XMLElement& RunOne(const std::string& key, const std::vector<std::string>& fields,
                             MCSettings entry = MCSettings())
    {
        if (!fields.empty())
            entry.AddSetting("variableName", fields);
        settings.AddSetting(key, entry);
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        for (const auto& result : planner->GetDefaultWorker()->GetResults())
            results.push_back(result.get());
        EXPECT_EQ(results.size(), 1u);
        static const XMLElement empty("Algorithm");
        return results.empty() ? empty : *results.front();
    }
};

inline std::vector<std::unique_ptr<IMCVariable>> ContinuousFields(std::size_t count)
{
    std::vector<std::unique_ptr<IMCVariable>> fields;
    for (std::size_t i = 0; i < count; ++i)
        fields.push_back(fixtures::Continuous("x" + std::to_string(i)));
    return fields;
}

inline std::vector<std::string> Names(std::size_t count)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("x" + std::to_string(i));
    return names;
}

inline MCSettings Comparison(const std::string& type)
{
    MCSettings entry;
    entry.AddSetting("typeOfMultipleComparison", type);
    return entry;
}

// The rows of a simple table inside a structured table ("PairwiseResult/Content").
inline std::vector<std::string> TableRows(const XMLElement& result, const std::string& structured,
                                          const std::string& simple)
{
    const XMLElement* outer = Table(result, structured);
    const XMLElement* inner = outer != nullptr ? Table(*outer, simple) : nullptr;
    return inner != nullptr ? Rows(*inner) : std::vector<std::string>{"<absent>"};
}

}  // namespace k_related
