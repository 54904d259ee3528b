// Moses test of extreme reactions: whether the experimental group reaches further out, in either
// direction, than the control group (the first group). Both groups are ranked together; the span
// of the control group's ranks, and again after trimming h control cases from each end, is
// referred to its exact distribution. Three passes over the records sorted by the test field:
// ranks, then each group's hinges, then its outliers (with case identifiers).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "stattests/GroupBoxPlot.h"
#include "stattests/NPARRank.h"
#include "stattests/TwoSampleTest.h"

class NPARMoses : public TwoSampleTest {
public:
    explicit NPARMoses(std::unique_ptr<MCSettings> settings);

    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    bool TakeRerunRequest() override { return !Failed() && passNumber < 3; }
    MCStatus EndPass() override;
    std::unique_ptr<XMLElement> CreateResult() override;

    double GetSpan() const { return span; }
    double GetTrimmedSpan() const { return trimmedSpan; }
    int64_t GetTrimmed() const { return trimmed; }

private:
    bool ReadSettings();
    void ComputeSpans();
    double TrimmedSpan(const RankGroupStats& control) const;
    void AddStatisticsTable(XMLElement& algorithm) const;
    void AddBoxPlotTable(XMLElement& algorithm) const;

    int32_t caseIdIndex = -1;
    bool userOutliers = false;
    int64_t requestedOutliers = 0;
    NPARRank ranker;
    int64_t counts[2] = {0, 0};
    std::array<std::unique_ptr<GroupBoxPlot>, 2> boxes;
    int64_t trimmed = 0;
    double span = 0.0;
    double spanSig = 1.0;
    double trimmedSpan = 0.0;
    double trimmedSig = 1.0;
};
