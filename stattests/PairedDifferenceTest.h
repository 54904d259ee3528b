// Base of the related-samples tests of the median difference that also show how the differences
// are distributed (sign, Wilcoxon matched pairs). The first pass counts the differences by sign
// and computes the test; the second bins the differences, whose range the first pass found.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "data/IntervalBins.h"
#include "stattests/FieldPair.h"
#include "stattests/NPARTest.h"

class PairedDifferenceTest : public NPARTest {
public:
    void SetUnivariateResults(UnivariateResults*) override {}
    MCStatus Initialize() override;
    MCStatus ProcessRecord(const Record* record) override;
    MCStatus ProcessRun(const RecordRun& run) override;
    bool TakeRerunRequest() override { return !Failed() && phase == kBinning; }
    MCStatus EndPass() override;
    void AppendVariableIndices(std::vector<int64_t>& indices) override;
    std::unique_ptr<XMLElement> CreateResult() override;

    int64_t GetPositiveCount() const { return positiveCount; }
    int64_t GetNegativeCount() const { return negativeCount; }
    int64_t GetZeroCount() const { return zeroCount; }
    int64_t GetTotalN() const { return positiveCount + negativeCount + zeroCount; }

protected:
    enum Phase : uint32_t { kCounting = 0, kBinning = 1, kDone = 2 };

    // `pairCode`: the error when "variableIndex" does not hold two fields.
    PairedDifferenceTest(std::unique_ptr<MCSettings> settings, int32_t pairCode);

    // Checks of the pair beyond its size; the pair and "sigLevel" are read already.
    virtual void CheckPair() {}
    // One non-zero difference of the first pass, with its truncated weight.
    virtual void AddDifference(double d, int64_t w) = 0;
    // After a first pass that counted at least one record.
    virtual void ComputeStatistic() = 0;

    // The first pass still counting, every weight 1 (no weight field): a run can take
    // CountUnitRun.
    bool CountingUnits() const { return !Failed() && phase == kCounting && pair.weightIndex < 0; }
    // The first pass over a run without a weight field, as ProcessRecord would take it, but with
    // no branch on the sign of a difference, which follows no pattern: `keep(d, nonZero)` is
    // called for every difference, and must act as AddDifference(d, 1) when nonZero is true.
    template <class Keep>
    void CountUnitRun(const RecordRun& run, Keep&& keep)
    {
        int64_t positive = 0;
        int64_t negative = 0;
        double minimum = minimumDifference;
        double maximum = maximumDifference;
        for (std::size_t i = 0; i < run.count; ++i) {
            const double d = pair.Difference(run.Row(i));
            const bool above = d > 0.0;
            const bool below = d < 0.0;
            positive += above;
            negative += below;
            keep(d, above | below);
            maximum = d > maximum ? d : maximum;
            minimum = d < minimum ? d : minimum;
        }
        positiveCount += positive;
        negativeCount += negative;
        zeroCount += static_cast<int64_t>(run.count) - positive - negative;
        minimumDifference = minimum;
        maximumDifference = maximum;
    }

    // The result: "name", "ConditionKey", the significance that decides, "StatisticsResult".
    virtual const char* ResultName() const = 0;
    virtual const char* ConditionKey() const = 0;
    virtual double DecidingSignificance() const = 0;
    virtual void AddStatisticsTable(XMLElement& algorithm) const = 0;

    FieldPair pair;
    double sigLevel = 0.05;
    // Weighted counts in 64 bits: large frequency weights must not wrap.
    int64_t positiveCount = 0;
    int64_t negativeCount = 0;
    int64_t zeroCount = 0;

private:
    void StartCounting();
    // "ContinuousDistribution": the counts by sign, then the binned differences.
    void AddDistributionTable(XMLElement& algorithm) const;

    int32_t pairCode_;
    uint32_t phase = kCounting;
    double minimumDifference = std::numeric_limits<double>::max();
    double maximumDifference = std::numeric_limits<double>::lowest();
    IntervalBins distribution;
};
