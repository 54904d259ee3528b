/*
 * Runs the Moses extreme reaction test over two groups in three passes, where group 0 is the
 * control. Pass 0 adds weighted counts per group and ranks all values with their group label.
 * After it, EndPass computes the control group's observed and trimmed spans with their
 * significances. At pass 1, Initialize builds one box plot per group from the group counts; that
 * pass feeds quantile records, and pass 2 feeds outlier records to the same box plots. The pass
 * counters in Initialize and EndPass must agree: 3, 2 and 1 passes announced before passes 0, 1
 * and 2, and 2, 1 and 0 left after them.
 */
#include "stattests/NPARMoses.h"

#include <algorithm>
#include <cmath>

#include "output/ResultTables.h"
#include "stattests/MissingText.h"
#include "stattests/MosesSpan.h"

namespace {

constexpr TwoGroupCodeErrors kGroupErrors{221106, 221109, 221110, 221111};
constexpr int32_t kGroupWithoutCases = 221111;
constexpr int32_t kBadOutliers = 221116;
constexpr int32_t kOutliersReduced = 221117;

// Rounds half up for non-negative x: 6.5 gives 7 and 6.4 gives 6.
double Rounded(double x) { return std::trunc(x + 0.5); }

}  // namespace

NPARMoses::NPARMoses(std::unique_ptr<MCSettings> settings_) : TwoSampleTest(std::move(settings_)) {}

bool NPARMoses::ReadSettings()
{
    if (!ReadFieldSettings())
        return false;
    if (!settings->GetSettingValByName("caseIDVariableIndex", caseIdIndex))
        caseIdIndex = -1;
    settings->GetSettingValByName("userSpecifyNumberOfOutliers", userOutliers);
    if (userOutliers) {
        int32_t given = 0;
        // A user-specified number of outliers must be present and at least 1, or reading the
        // settings fails.
        if (!settings->GetSettingValByName("NumberOfOutliers", given) || given < 1) {
            AddError(kBadOutliers);
            return false;
        }
        requestedOutliers = given;
    }
    groups.ReadSingleOrLists(*settings);
    if (const int32_t code = groups.Validate(univariateResults, groupIndex, kGroupErrors); code != 0) {
        AddError(code);
        return false;
    }
    return true;
}

MCStatus NPARMoses::Initialize()
{
    if (FailedAlready())
        return status;
    if (passNumber == 0) {
        if (!ReadSettings())
            return status;
        ranker.Reset();
        counts[0] = counts[1] = 0;
        passesRemaining = 3;
    } else if (passNumber == 1) {
        for (std::size_t g = 0; g < 2; ++g)
            boxes[g] = std::make_unique<GroupBoxPlot>(counts[g], variableIndex, weightIndex, caseIdIndex);
        passesRemaining = 2;
    } else {
        passesRemaining = 1;
    }
    return status;
}

MCStatus NPARMoses::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const int32_t group = TakeGroup(*record);
    if (group > 1)
        return status;
    if (passNumber == 0) {
        const int64_t w = WeightOf(*record);
        counts[group] += w;
        ranker.AddValue(ValueOf(*record), static_cast<double>(w), static_cast<double>(group));
    } else if (passNumber == 1) {
        // boxes is indexed by the group, which is 0 or 1 here, since larger groups were returned
        // above.
        boxes[static_cast<std::size_t>(group)]->AddQuantileRecord(*record);
    } else {
        boxes[static_cast<std::size_t>(group)]->AddOutlierRecord(*record);
    }
    return status;
}

MCStatus NPARMoses::EndPass()
{
    if (Failed())
        return status;
    if (passNumber == 0) {
        if (counts[0] + counts[1] == 0 || counts[0] == 0 || counts[1] == 0) {
            AddError(counts[0] + counts[1] == 0 ? test_codes::kNoValidCases : kGroupWithoutCases);
            return status;
        }
        ComputeSpans();
    } else if (passNumber == 1) {
        for (auto& box : boxes) box->EndQuantilePass();
    }
    // After pass 0, 2 passes remain; after pass 1, 1 remains; after pass 2 or later, none.
    passesRemaining = static_cast<uint32_t>(2 - std::min(passNumber, 2));
    ++passNumber;
    return status;
}

void NPARMoses::ComputeSpans()
{
    ranker.CloseTieGroup();
    const RankGroupStats& control = ranker.GetGroupStats(0.0);
    // Example: control ranks running from 3 to 9 give a span of 7.
    span = Rounded(control.maxRank - control.minRank + 1.0);
    spanSig = moses::SpanAtMostProbability(counts[0], counts[1], 0, span);
    if (!userOutliers) {
        // By default 5% of the control weight is trimmed from each end, and at least 1. Example:
        // 30 control cases trim 1; 60 trim 3.
        trimmed = std::max<int64_t>(1, static_cast<int64_t>(std::floor(0.05 * static_cast<double>(counts[0]))));
    } else if (2 * requestedOutliers > counts[0] - 2) {
        AddMessage(TestMessage(MCStatus::Warning(kOutliersReduced), kMessageWarning,
                               {std::to_string(requestedOutliers), std::to_string(counts[0])}));
        // Example: 10 control cases with 5 requested trims 10 > 8, so the trim is reduced to 4.
        // With 1 control case the result is (1 - 2) / 2 = 0 by integer division, and the max keeps
        // it at 0.
        trimmed = std::max<int64_t>(0, (counts[0] - 2) / 2);
    } else {
        trimmed = requestedOutliers;
    }
    // With no control case left after trimming there is no trimmed span.
    if (counts[0] - 2 * trimmed < 1) {
        trimmedSpan = trimmedSig = MCMV::Missing();
        return;
    }
    trimmedSpan = TrimmedSpan(control);
    trimmedSig = moses::SpanAtMostProbability(counts[0], counts[1], trimmed, trimmedSpan);
}

// The first kept rank: h is used up from the bottom; an entry that it only partly uses up is
// kept, one that it uses up exactly is not. The last kept rank likewise from the top.
double NPARMoses::TrimmedSpan(const RankGroupStats& control) const
{
    const auto& ranks = control.ranks;
    // Walks (rank, weight) entries from one end, taking the trim out of their weights. Example:
    // entries (1, 2), (3, 1), (5, 1). A trim of 2 uses up rank 1 exactly, so rank 3 is kept; a
    // trim of 1 uses up rank 1 only partly, so rank 1 is kept.
    const auto keptRank = [&](auto begin, auto end) {
        double remainder = static_cast<double>(trimmed);
        for (auto it = begin; it != end; ++it) {
            remainder -= it->second;
            if (remainder < 0.0) return it->first;
            if (remainder == 0.0) return std::next(it) != end ? std::next(it)->first : it->first;
        }
        // Reached only if all the weights together are less than the trim; the first entry in walk
        // order is then returned.
        return begin->first;
    };
    const double first = trimmed == 0 ? ranks.front().first : keptRank(ranks.begin(), ranks.end());
    // From the top, in the same example, a trim of 1 uses up rank 5 exactly, so rank 3 is the last
    // kept rank, and the trimmed span is 3 - 1 + 1 = 3.
    const double last = trimmed == 0 ? ranks.back().first : keptRank(ranks.rbegin(), ranks.rend());
    return Rounded(last - first + 1.0);
}

void NPARMoses::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", counts[0] + counts[1]);
    XMLElement* observed = result_tables::AddStructuredTable(*table, "ObservedControlGroup");
    result_tables::AddDoubleAttribute(*observed, "TestStatistic", span);
    result_tables::AddAttribute(*observed, "ExactSig1Tailed", FormatOrMissing(spanSig));
    XMLElement* trimmedTable = result_tables::AddStructuredTable(*table, "TrimmedControlGroup");
    result_tables::AddAttribute(*trimmedTable, "TestStatistic", FormatOrMissing(trimmedSpan));
    result_tables::AddAttribute(*trimmedTable, "ExactSig1Tailed", FormatOrMissing(trimmedSig));
    result_tables::AddIntegerAttribute(*trimmedTable, "OutliersTrimmedFromEachEnd", trimmed);
}

void NPARMoses::AddBoxPlotTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "BoxPlotInfo");
    result_tables::AddIntegerAttribute(*table, "GroupFieldIndex", groupIndex);
    result_tables::AddIntegerAttribute(*table, "GroupCount", 2);
    for (int32_t g = 0; g < 2; ++g) {
        XMLElement* group = AddGroupTable(*table, g, groups.CodesText(g), static_cast<double>(counts[g]));
        // A group's box plot exists only once pass 1 has started, so a run that failed earlier
        // writes group tables without box plot data.
        if (boxes[static_cast<std::size_t>(g)])
            boxes[static_cast<std::size_t>(g)]->AddTables(*group);
    }
}

std::unique_ptr<XMLElement> NPARMoses::CreateResult()
{
    // The decision uses the trimmed span's significance, which may be missing when no control case
    // remains after trimming.
    auto algorithm = CreateTestElement("IMoses", result_kind::kIndependentSamples, sigLevel, PValueForDecision(trimmedSig));
    AddCondition(*algorithm,
                 groups.UserSpecified() ? "CategoryListsAreSpecified_I_Moses_2" : "DefaultAllDistinctValuesUsed_I_Moses_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddStatisticsTable(*algorithm);
    AddBoxPlotTable(*algorithm);
    return algorithm;
}
