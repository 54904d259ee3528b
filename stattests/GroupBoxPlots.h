// The box plots of the groups of a k-sample test (Kruskal-Wallis, median, Jonckheere-Terpstra):
// one GroupBoxPlot per group with data, a quantile pass over the records in ascending order and
// an outlier pass, and the "BoxPlotInfo" table that lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "stattests/GroupBoxPlot.h"
#include "stattests/KSampleGroups.h"

class GroupBoxPlots {
public:
    // One box plot per group of `groups` with data, of weight its count.
    void Start(const KSampleGroups& groups, int32_t valueIndex, int32_t weightIndex);
    void AddQuantileRecord(int64_t slot, const Record& record)
    {
        if (auto& plot = plots[static_cast<std::size_t>(slot)]) plot->AddQuantileRecord(record);
    }
    void AddQuantileValue(int64_t slot, double x, int64_t w)
    {
        if (auto& plot = plots[static_cast<std::size_t>(slot)]) plot->AddQuantileValue(x, w);
    }
    void EndQuantilePass();
    void AddOutlierRecord(int64_t slot, const Record& record)
    {
        if (auto& plot = plots[static_cast<std::size_t>(slot)]) plot->AddOutlierRecord(record);
    }
    // Without case ids.
    void AddOutlierValue(int64_t slot, double x)
    {
        if (auto& plot = plots[static_cast<std::size_t>(slot)]) plot->AddOutlierValue(x, 0.0);
    }

    // The group's median, missing for a group without data.
    double Median(int64_t slot) const;

    // "BoxPlotInfo": "GroupFieldIndex", "GroupCount", then `attributes`, then per group with data
    // "Group<code>" with "GroupIndex", what `groupAttributes` adds, and the "Box" and "Outliers"
    // tables.
    using GroupAttributes = std::function<void(int64_t slot, XMLElement& groupTable)>;
    void AddInfoTable(XMLElement& algorithm, int32_t groupFieldIndex, const KSampleGroups& groups,
                      const std::vector<std::pair<std::string, std::string>>& attributes,
                      const GroupAttributes& groupAttributes) const;

private:
    std::vector<std::optional<GroupBoxPlot>> plots;
};
