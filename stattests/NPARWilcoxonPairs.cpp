#include "stattests/NPARWilcoxonPairs.h"

#include <algorithm>

#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {

constexpr int32_t kNotTwoFields = 221009;

}  // namespace

NPARWilcoxonPairs::NPARWilcoxonPairs(std::unique_ptr<MCSettings> settings_)
    : PairedDifferenceTest(std::move(settings_), kNotTwoFields)
{
}

// Without a weight field no more differences come than either field has values.
MCStatus NPARWilcoxonPairs::Initialize()
{
    PairedDifferenceTest::Initialize();
    if (CountingUnits() && univariateResults != nullptr) {
        const int64_t first = univariateResults->GetTotalN(pair.firstIndex);
        const int64_t second = univariateResults->GetTotalN(pair.secondIndex);
        if (first > 0 && second > 0)
            differences.Reserve(static_cast<std::size_t>(std::min(first, second)));
    }
    return status;
}

MCStatus NPARWilcoxonPairs::ProcessRun(const RecordRun& run)
{
    if (!CountingUnits() || !differences.AllUnits())
        return PairedDifferenceTest::ProcessRun(run);
    CountUnitRun(run, [this](double d, bool nonZero) { differences.AddUnit(d, nonZero); });
    return status;
}

void NPARWilcoxonPairs::AddDifference(double d, int64_t w)
{
    differences.Add(d, static_cast<double>(w));
}

void NPARWilcoxonPairs::ComputeStatistic()
{
    const auto n = static_cast<double>(positiveCount + negativeCount);
    // The differences are let go once ranked; a large sample should not hold them to the end.
    result = differences.Test(n, ranker);
    if (n == 0.0) {
        // Every pair tied: no evidence against a zero median (the sign test says the same).
        result.z = 0.0;
        result.pTwoTailed = result.pOneTailed = 1.0;
    }
}

void NPARWilcoxonPairs::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", GetTotalN());
    result_tables::AddDoubleAttribute(*table, "TestStatistic", result.positiveRankSum);
    result_tables::AddDoubleAttribute(*table, "StandardError", result.standardError);
    result_tables::AddDoubleAttribute(*table, "StandardTestStatistic", result.z);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", result.pTwoTailed);
}
