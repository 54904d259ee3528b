// Runs one-sample test entries through the planner over a small table: field 0 "x" (continuous),
// field 1 "w" (continuous, the frequency weight when weighted) and field 2 "g" (categorical),
// and reads the result elements back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "algcore/XMLElement.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

namespace one_sample {

struct PlannedRun {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::unique_ptr<NPARPlanner> planner;

    // Rows of (x) or (x, w); the weight column defaults to 1.
    PlannedRun(const std::vector<double>& x, const std::vector<double>& w = {})
    {
        list.AddNewVar(fixtures::Continuous("x"));
        list.AddNewVar(fixtures::Continuous("w"));
        list.AddNewVar(fixtures::Numeric("g", 2));
        if (!w.empty())
            list.SetFreqWeightVariable(1);
        for (std::size_t i = 0; i < x.size(); ++i)
            source.Add({x[i], w.empty() ? 1.0 : w[i], static_cast<double>(i % 2)});
    }

    void Add(const std::string& key, const MCSettings& entry) { settings.AddSetting(key, entry); }

    // The result elements of every worker, in worker order.
    std::vector<const XMLElement*> Run()
    {
        planner = std::make_unique<NPARPlanner>(settings, list);
        EXPECT_TRUE(planner->Execute(source, 0).IsOK());
        std::vector<const XMLElement*> results;
        for (const auto& result : planner->GetDefaultWorker()->GetResults())
            results.push_back(result.get());
        for (const auto& worker : planner->GetWorkers()) {
            for (const auto& result : worker->GetResults())
                results.push_back(result.get());
        }
        return results;
    }

    // Runs one entry and returns its single result element.
    const XMLElement& RunOne(const std::string& key, const MCSettings& entry)
    {
        Add(key, entry);
        results_ = Run();
        EXPECT_EQ(results_.size(), 1u);
        static const XMLElement empty("Algorithm");
        return results_.empty() ? empty : *results_.front();
    }

private:
    std::vector<const XMLElement*> results_;
};

inline const XMLElement* Table(const XMLElement& parent, const std::string& name)
{
    for (const auto& child : parent.GetChildren()) {
        const std::string* attribute = child->GetAttribute("name");
        if (attribute != nullptr && *attribute == name)
            return child.get();
    }
    return nullptr;
}

// The value of an attribute of a table, reached by a path of table names ("a/b/attr").
inline std::string Value(const XMLElement& root, const std::string& path)
{
    const XMLElement* node = &root;
    std::size_t start = 0;
    for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        node = Table(*node, path.substr(start, slash - start));
        if (node == nullptr)
            return "<absent>";
    }
    const XMLElement* attribute = Table(*node, path.substr(start));
    return attribute != nullptr ? *attribute->GetAttribute("value") : "<absent>";
}

inline double Number(const XMLElement& root, const std::string& path)
{
    return std::stod(Value(root, path));
}

// Every message as "code type %0 %1 ...", in order.
inline std::vector<std::string> Messages(const XMLElement& result)
{
    std::vector<std::string> out;
    const XMLElement* messages = Table(result, "WarningMessages");
    if (messages == nullptr)
        return out;
    for (const auto& message : messages->GetChildren()) {
        std::string text = Value(*message, "code") + " " + Value(*message, "type");
        for (int k = 0; k < std::stoi(Value(*message, "paramNum")); ++k)
            text += " " + Value(*message, "%" + std::to_string(k));
        out.push_back(text);
    }
    return out;
}

// The texts of the `Row` children of a simple table.
inline std::vector<std::string> Rows(const XMLElement& table)
{
    std::vector<std::string> rows;
    for (const auto& child : table.GetChildren()) {
        if (child->GetTag() == "Row")
            rows.push_back(child->GetText());
    }
    return rows;
}

inline MCSettings Entry(const char* field)
{
    MCSettings entry;
    if (field != nullptr)
        entry.AddSetting("variableName", field);
    return entry;
}

}  // namespace one_sample
