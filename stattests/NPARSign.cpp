/*
 * Runs the related-samples sign test, using only the counts of positive and negative differences
 * gathered by PairedDifferenceTest and ignoring the sizes of the differences. The class overrides
 * the base's hooks: CheckPair validates the two fields, AddDifference keeps nothing, and
 * ComputeStatistic turns the counts into a normal-approximation significance plus an exact
 * binomial one when n is small. AddStatisticsTable then writes whichever values were computed.
 */
#include "stattests/NPARSign.h"

#include "output/ResultTables.h"
#include "stattests/BinomialSignificance.h"

namespace {

constexpr int32_t kNotTwoFields = 220918;
constexpr int32_t kExactNote = 220916;

}  // namespace

NPARSign::NPARSign(std::unique_ptr<MCSettings> settings_) : PairedDifferenceTest(std::move(settings_), kNotTwoFields) {}

// The signs alone: the differences are counted and let go.
MCStatus NPARSign::ProcessRun(const RecordRun& run)
{
    // Only the unit-counting path is specialised; every other run goes through the base class's
    // processing.
    if (!CountingUnits())
        return PairedDifferenceTest::ProcessRun(run);
    // The callback drops each difference and its zero flag, because the positive and negative
    // counts are all this test needs.
    CountUnitRun(run, [](double, bool) {});
    return status;
}

void NPARSign::CheckPair()
{
    // Both fields must be set and distinct; a field paired with itself gives only zero
    // differences.
    if (pair.firstIndex < 0 || pair.secondIndex < 0 || pair.firstIndex == pair.secondIndex)
        AddError(kNotTwoFields);
}

void NPARSign::ComputeStatistic()
{
    // Results are reset before the early return, so all-tied data reports z 0, p 1 and no exact
    // value.
    pAsymptotic = 1.0;
    zStatistic = standardError = 0.0;
    exactComputed = false;
    // Ties drop out of n: 7 positive, 3 negative and 5 zero differences give n = 10.
    const int64_t n = positiveCount + negativeCount;
    if (n == 0)
        return;  // every pair tied: nothing speaks against a zero median
    // The normal approximation is computed after this block in every case, so small samples report
    // both significances.
    if (n <= binomial::kExactMaxN) {
        AddMessage(TestMessage(MCStatus::Warning(kExactNote), kMessageNote));
        pExact = binomial::ExactSignificance(positiveCount, n, 0.5, true);
        exactComputed = true;
    }
    const binomial::NormalApproximation approximation = binomial::Standardise(positiveCount, n, 0.5);
    standardError = approximation.standardError;
    zStatistic = approximation.z;
    pAsymptotic = binomial::AsymptoticSignificance(zStatistic, true);
}

void NPARSign::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", GetTotalN());
    // The statistic is the count of positive differences.
    result_tables::AddIntegerAttribute(*table, "TestStatistic", positiveCount);
    result_tables::AddDoubleAttribute(*table, "StandardError", standardError);
    result_tables::AddDoubleAttribute(*table, "StandardTestStatistic", zStatistic);
    result_tables::AddDoubleAttribute(*table, "AsymptoticSig2Tailed", pAsymptotic);
    if (exactComputed)
        result_tables::AddDoubleAttribute(*table, "ExactSig2Tailed", pExact);
}
