/*
 * Runs a paired-difference test in two passes, steered by phase. The counting pass tallies the
 * weighted differences by sign, passes the non-zero ones to the derived test and tracks their
 * range. EndPass then computes the statistic and switches to binning, so TakeRerunRequest asks for
 * a second pass that bins the differences over that range and ends in kDone.
 */
#include "stattests/PairedDifferenceTest.h"

#include "output/ResultTables.h"
#include "stattests/MissingText.h"

PairedDifferenceTest::PairedDifferenceTest(std::unique_ptr<MCSettings> settings_, int32_t pairCode)
    : NPARTest(std::move(settings_)), pairCode_(pairCode)
{
}

void PairedDifferenceTest::StartCounting()
{
    // Two passes lie ahead; EndPass lowers this to 1 after counting and to 0 after binning.
    passesRemaining = 2;
    settings->GetSettingValByName("sigLevel", sigLevel);
    // If the pair cannot be read, the error given as pairCode_ is recorded, and CheckPair and the
    // count reset are skipped.
    if (!pair.Read(*settings))
        return AddError(pairCode_);
    CheckPair();
    positiveCount = negativeCount = zeroCount = 0;
    // The range starts inverted, so the first difference sets both ends.
    minimumDifference = std::numeric_limits<double>::max();
    maximumDifference = std::numeric_limits<double>::lowest();
}

MCStatus PairedDifferenceTest::Initialize()
{
    if (Failed())
        return status;
    if (phase == kCounting) {
        StartCounting();
    } else {
        passesRemaining = 1;
        // Reached only on the rerun after a successful count, so the bounds are the differences
        // the first pass found.
        distribution.Prepare(minimumDifference, maximumDifference);
    }
    return status;
}

MCStatus PairedDifferenceTest::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const double d = pair.Difference(*record);
    const int64_t w = pair.Weight(*record);
    if (phase == kBinning) {
        distribution.Add(d, w);
        return status;
    }
    // A non-zero difference counts its weight by sign, and only a positive weight reaches the
    // derived test: d = -2.5 with w = 3 adds 3 to negativeCount and calls AddDifference(-2.5, 3).
    if (d > 0.0 || d < 0.0) {
        (d > 0.0 ? positiveCount : negativeCount) += w;
        if (w > 0)
            AddDifference(d, w);
    } else {
        zeroCount += w;
    }
    // Zero differences widen the range as well, so the second pass's bins cover them.
    if (d > maximumDifference)
        maximumDifference = d;
    if (d < minimumDifference)
        minimumDifference = d;
    return status;
}

// The binning pass without a call per record; the first pass record by record, as a test that
// keeps its differences takes them (CountUnitRun serves a run of unit weights).
MCStatus PairedDifferenceTest::ProcessRun(const RecordRun& run)
{
    if (Failed() || phase != kBinning)
        return NPARTest::ProcessRun(run);
    for (std::size_t i = 0; i < run.count; ++i)
        distribution.Add(pair.Difference(run.Row(i)), pair.Weight(run.Row(i)));
    return status;
}

MCStatus PairedDifferenceTest::EndPass()
{
    if (Failed())
        return status;
    if (phase == kBinning) {
        distribution.Finish();
        phase = kDone;
        passesRemaining = 0;
        return status;
    }
    // If no weight was counted, the test fails instead of computing a statistic, and no binning
    // pass follows.
    if (GetTotalN() == 0) {
        AddError(test_codes::kNoValidCases);
        return status;
    }
    ComputeStatistic();
    if (!Failed()) {
        phase = kBinning;
        passesRemaining = 1;
    }
    return status;
}

void PairedDifferenceTest::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(pair.firstIndex);
    indices.push_back(pair.secondIndex);
}

void PairedDifferenceTest::AddDistributionTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "ContinuousDistribution");
    result_tables::AddIntegerAttribute(*table, "NegativeDifferences", negativeCount);
    result_tables::AddIntegerAttribute(*table, "Ties", zeroCount);
    result_tables::AddIntegerAttribute(*table, "PositiveDifferences", positiveCount);
    result_tables::AddIntervalTable(*table, distribution.Intervals());
}

std::unique_ptr<XMLElement> PairedDifferenceTest::CreateResult()
{
    auto algorithm = CreateTestElement(ResultName(), result_kind::kRelatedSamples, sigLevel, DecidingSignificance());
    AddCondition(*algorithm, ConditionKey(), {FieldIndexText(pair.firstIndex), FieldIndexText(pair.secondIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    AddDistributionTable(*algorithm);
    AddStatisticsTable(*algorithm);
    return algorithm;
}
