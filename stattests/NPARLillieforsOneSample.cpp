/*
 * Runs the Lilliefors test over FittedOneSampleTest's passes. ReadSettings picks the distribution
 * and the simulation options. The first cycle requests the parameter estimates, and the second
 * checks that the fit is usable. AddGroup keeps the largest distance between the fitted
 * distribution function and the empirical one over groups of equal values. ComputeSignificance
 * then runs the Monte Carlo simulation with the same fit and sample size, giving a p-value and its
 * confidence interval. CreateResult reports the excluded records, the fit and the statistics.
 */
#include "stattests/NPARLillieforsOneSample.h"

#include <algorithm>
#include <new>
#include <string>

#include "algcore/MCMV.h"
#include "algcore/MCPower.h"
#include "output/ResultTables.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kNoMemory = 220002;
constexpr int32_t kNoValidUniform = 222610;
constexpr int32_t kUniformExcluded = 222611;
constexpr int32_t kExponentialMean = 222613;
constexpr int32_t kExponentialExcluded = 222614;
constexpr int32_t kNormalStdDev = 222615;
constexpr int32_t kUniformRange = 222616;

LillieforsDistribution DistributionCode(const std::string& name)
{
    if (name == "uniform")
        return LillieforsDistribution::kUniform;
    if (name == "exponential")
        return LillieforsDistribution::kExponential;
    // Any name other than uniform or exponential, including an unknown one, selects the normal.
    return LillieforsDistribution::kNormal;
}

}  // namespace

NPARLillieforsOneSample::NPARLillieforsOneSample(std::unique_ptr<MCSettings> settings_)
    : FittedOneSampleTest(std::move(settings_))
{
}

NPARLillieforsOneSample::~NPARLillieforsOneSample() = default;

void NPARLillieforsOneSample::ReadSettings()
{
    std::string name;
    if (settings->GetSettingValByName("distributionFunction", name))
        distribution = DistributionCode(name);
    settings->GetSettingValByName("nsample", simulationCount);
    settings->GetSettingValByName("seed", seed);
    double level = 0.0;  // a percentage; absent means no interval width
    settings->GetSettingValByName("ksSimCILevel", level);
    // For example, a level of 95 gives an alpha of 0.05; an absent level gives 1.
    ciAlpha = 1.0 - level / 100.0;
    // A share of no samples is undefined.
    if (simulationCount < 1)
        AddError(test_codes::kBadSetting);
}

void NPARLillieforsOneSample::PrepareFirstCycle()
{
    const auto request = [this](DistributionParameters::Estimate which) {
        return params.Request(which, variableIndex, weightIndex);
    };
    // The uniform needs the range. The others need the mean, and the normal also needs the
    // standard deviation, which is requested only if the mean request succeeded.
    const bool created = distribution == LillieforsDistribution::kUniform
                             ? request(DistributionParameters::kRange)
                             : request(DistributionParameters::kMean) &&
                                   (distribution != LillieforsDistribution::kNormal ||
                                    request(DistributionParameters::kStdDev));
    if (!created)
        AddError(kNoMemory);
}

void NPARLillieforsOneSample::PrepareSecondCycle()
{
    switch (distribution) {
    case LillieforsDistribution::kUniform:
        // A range that is almost zero cannot be spread uniformly.
        if (MCPower::AlmostEqual(params.minimum, params.maximum, MCPower::gMachineEpsilon))
            AddError(kUniformRange);
        break;
    case LillieforsDistribution::kNormal:
        // The negated test also rejects a NaN standard deviation.
        if (!(params.stdDev > 0.0))
            AddError(kNormalStdDev);
        break;
    case LillieforsDistribution::kExponential:
        // As with the normal, a NaN mean is rejected along with zero or negative ones.
        if (!(params.mean > 0.0))
            AddError(kExponentialMean);
        break;
    }
}

// Negative values cannot come from an exponential distribution.
bool NPARLillieforsOneSample::Accepts(double x) const
{
    return distribution != LillieforsDistribution::kExponential || x >= 0.0;
}

void NPARLillieforsOneSample::AddGroup(double v, int64_t c, int64_t g)
{
    const double f = LillieforsCdf(distribution, Fit(), v);
    // statistic starts at 0 through ResetStatistic and only grows over the groups.
    statistic = std::max(statistic, LillieforsGroupDistance(f, c, g, totalN));
}

int32_t NPARLillieforsOneSample::NoValidCasesCode() const
{
    // An exponential with no valid cases reuses the code for an unusable mean.
    return distribution == LillieforsDistribution::kUniform       ? kNoValidUniform
           : distribution == LillieforsDistribution::kExponential ? kExponentialMean
                                                                  : test_codes::kNoValidCases;
}

void NPARLillieforsOneSample::ComputeSignificance()
{
    LillieforsSimulationSetup setup;
    setup.distribution = distribution;
    setup.fit = Fit();
    setup.sampleSize = totalN;
    setup.observed = statistic;
    setup.simulationCount = simulationCount;
    // The seed is passed on as unsigned, so a negative seed wraps around.
    setup.seed = static_cast<uint32_t>(seed);
    setup.alpha = ciAlpha;
    try {
        const LillieforsSimulationResult result = RunLillieforsSimulation(setup, simulated, cancelCheck);
        // A cancelled run reports every value as missing rather than as partial figures.
        if (result.cancelled) {
            pValue = ciLower = ciUpper = MCMV::Missing();
            return;
        }
        pValue = result.pValue;
        ciLower = result.ciLower;
        ciUpper = result.ciUpper;
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes an error and leaves the earlier p-value and bounds
        // unchanged.
        AddError(kNoMemory);
    }
}

void NPARLillieforsOneSample::AddExcludedWarning()
{
    // Only uniform and exponential fits can exclude values. The warning needs both excluded
    // records and some valid cases.
    if (excludedRecords == 0 || totalN <= 0 || distribution == LillieforsDistribution::kNormal)
        return;
    const int32_t code = distribution == LillieforsDistribution::kUniform ? kUniformExcluded : kExponentialExcluded;
    // The warning reports the excluded weight, not the record count.
    AddMessage(TestMessage(MCStatus::Warning(code), kMessageWarning, {result_tables::FormatInteger(excludedWeight)}));
}

void NPARLillieforsOneSample::AddConditionTable(XMLElement& algorithm) const
{
    const std::string field = result_tables::FormatInteger(variableIndex);
    switch (distribution) {
    case LillieforsDistribution::kUniform:
        AddCondition(algorithm, "UniformDistribution_O_Lilliefors_3",
                     {field, FormatOrMissing(params.minimum), FormatOrMissing(params.maximum)});
        return;
    case LillieforsDistribution::kExponential:
        AddCondition(algorithm, "ExponentialDistribution_O_Lilliefors_2", {field, FormatOrMissing(params.mean)});
        return;
    case LillieforsDistribution::kNormal:
        AddCondition(algorithm, "NormalDistribution_O_Lilliefors_3",
                     {field, FormatOrMissing(params.mean), FormatOrMissing(params.stdDev)});
        return;
    }
}

void NPARLillieforsOneSample::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddAttribute(*table, "TestStatistic", FormatOrMissing(statistic));
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", FormatOrMissing(pValue));
    result_tables::AddAttribute(*table, "ConfidenceIntervalLowerBound", FormatOrMissing(ciLower));
    result_tables::AddAttribute(*table, "ConfidenceIntervalUpperBound", FormatOrMissing(ciUpper));
}

std::unique_ptr<XMLElement> NPARLillieforsOneSample::CreateResult()
{
    // The warning must be added before the message table is built in order to appear in it.
    AddExcludedWarning();
    auto algorithm =
        CreateTestElement("OLilliefors", result_kind::kOneSample, sigLevel, PValueForDecision(pValue));
    AddConditionTable(*algorithm);
    AddMessageTable(*algorithm);
    // The condition table is always present, even after a failure; the statistics table appears
    // only on success.
    if (!Failed())
        AddStatisticsTable(*algorithm);
    return algorithm;
}
