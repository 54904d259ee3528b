#include "stattests/NPARLillieforsOneSample.h"

#include <algorithm>
#include <new>
#include <string>

#include "algcore/MCMV.h"
#include "algcore/MCPower.h"
#include "data/FieldMissing.h"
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
    return LillieforsDistribution::kNormal;
}

}  // namespace

NPARLillieforsOneSample::NPARLillieforsOneSample(std::unique_ptr<MCSettings> settings_)
    : NPARTest(std::move(settings_))
{
}

NPARLillieforsOneSample::~NPARLillieforsOneSample() = default;

void NPARLillieforsOneSample::ReadSettings()
{
    std::string name;
    if (settings->GetSettingValByName("distributionFunction", name))
        distribution = DistributionCode(name);
    if (!settings->GetSettingValByName("variableIndex", variableIndex))
        AddError(test_codes::kBadSetting);
    if (!settings->GetSettingValByName("weightVariableIndex", weightIndex))
        weightIndex = -1;
    settings->GetSettingValByName("nsample", simulationCount);
    settings->GetSettingValByName("seed", seed);
    settings->GetSettingValByName("sigLevel", sigLevel);
    double level = 0.0;  // a percentage; absent means no interval width
    settings->GetSettingValByName("ksSimCILevel", level);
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
    params.TakeEstimates();
    switch (distribution) {
    case LillieforsDistribution::kUniform:
        if (MCPower::AlmostEqual(params.minimum, params.maximum, MCPower::gMachineEpsilon))
            AddError(kUniformRange);
        break;
    case LillieforsDistribution::kNormal:
        if (!(params.stdDev > 0.0))
            AddError(kNormalStdDev);
        break;
    case LillieforsDistribution::kExponential:
        if (!(params.mean > 0.0))
            AddError(kExponentialMean);
        break;
    }
}

MCStatus NPARLillieforsOneSample::Initialize()
{
    if (Failed())
        return status;
    if (cycle == 0) {
        ReadSettings();
        if (!Failed())
            PrepareFirstCycle();
        if (!Failed())
            passesRemaining = 2;
        return status;
    }
    PrepareSecondCycle();
    statistic = 0.0;
    groups.Reset(totalN);
    if (!Failed())
        passesRemaining = 1;
    return status;
}

MCStatus NPARLillieforsOneSample::ProcessRecord(const Record* record)
{
    if (Failed())
        return status;
    const Record& r = *record;
    const int64_t weight = weightIndex >= 0 ? TruncatedWeight(r[static_cast<std::size_t>(weightIndex)]) : 1;
    const double value = r[static_cast<std::size_t>(variableIndex)];
    // Negative values cannot come from an exponential distribution: they are left out.
    if (distribution == LillieforsDistribution::kExponential && value < 0.0) {
        if (cycle == 0) {
            ++excludedRecords;
            excludedWeight += weight;
        }
        return status;
    }
    if (cycle == 0) {
        totalN += weight;
        params.AddRecord(record);
    } else {
        groups.Add(value, weight, [this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
    }
    return status;
}

void NPARLillieforsOneSample::AddGroup(double v, int64_t c, int64_t g)
{
    const double f = LillieforsCdf(distribution, Fit(), v);
    statistic = std::max(statistic, LillieforsGroupDistance(f, c, g, totalN));
}

bool NPARLillieforsOneSample::TakeRerunRequest()
{
    return cycle++ == 0;
}

MCStatus NPARLillieforsOneSample::EndPass()
{
    if (Failed())
        return status;
    if (cycle == 0) {
        params.EndPass();
        if (totalN > 0) {
            passesRemaining = 1;
            return status;
        }
        AddError(distribution == LillieforsDistribution::kUniform       ? kNoValidUniform
                 : distribution == LillieforsDistribution::kExponential ? kExponentialMean
                                                                        : test_codes::kNoValidCases);
        return status;
    }
    groups.Finish([this](double v, int64_t c, int64_t g) { AddGroup(v, c, g); });
    Simulate();
    passesRemaining = 0;
    return status;
}

void NPARLillieforsOneSample::Simulate()
{
    LillieforsSimulationSetup setup;
    setup.distribution = distribution;
    setup.fit = Fit();
    setup.sampleSize = totalN;
    setup.observed = statistic;
    setup.simulationCount = simulationCount;
    setup.seed = static_cast<uint32_t>(seed);
    setup.alpha = ciAlpha;
    try {
        const LillieforsSimulationResult result = RunLillieforsSimulation(setup, simulated, cancelCheck);
        if (result.cancelled) {
            pValue = ciLower = ciUpper = MCMV::Missing();
            return;
        }
        pValue = result.pValue;
        ciLower = result.ciLower;
        ciUpper = result.ciUpper;
    } catch (const std::bad_alloc&) {
        AddError(kNoMemory);
    }
}

void NPARLillieforsOneSample::AppendVariableIndices(std::vector<int64_t>& indices)
{
    indices.push_back(variableIndex);
}

void NPARLillieforsOneSample::AddExcludedWarning()
{
    if (excludedRecords == 0 || totalN <= 0 || distribution == LillieforsDistribution::kNormal)
        return;
    const int32_t code = distribution == LillieforsDistribution::kUniform ? kUniformExcluded : kExponentialExcluded;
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
    AddExcludedWarning();
    auto algorithm =
        CreateTestElement("OLilliefors", result_kind::kOneSample, sigLevel, PValueForDecision(pValue));
    AddConditionTable(*algorithm);
    AddMessageTable(*algorithm);
    if (!Failed())
        AddStatisticsTable(*algorithm);
    return algorithm;
}
