#include "stattests/NPARKSmirnowOneSample.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "algcore/MCMV.h"
#include "algcore/MCPower.h"
#include "output/ResultTables.h"
#include "stattests/KolmogorovSignificance.h"
#include "stattests/LillieforsApproximation.h"
#include "stattests/MissingText.h"

namespace {

constexpr int32_t kNoMemory = 220002;
constexpr int32_t kSeriesFailed = 220305;
constexpr int32_t kNormalApproximation = 220309;
constexpr int32_t kNoValidUniform = 220310;
constexpr int32_t kValuesOutsideSupport = 220311;
constexpr int32_t kPoissonValue = 220312;
constexpr int32_t kExponentialMean = 220313;
constexpr int32_t kNormalStdDev = 220315;
constexpr int32_t kUniformRange = 220316;

// Above this mean the Poisson sum is replaced by its normal approximation.
constexpr double kPoissonNormalLimit = 100000.0;

int32_t DistributionCode(const std::string& name)
{
    if (name == "uniform")
        return NPARKSmirnowOneSample::kUniform;
    if (name == "poisson")
        return NPARKSmirnowOneSample::kPoisson;
    if (name == "exponential")
        return NPARKSmirnowOneSample::kExponential;
    return NPARKSmirnowOneSample::kNormal;
}

}  // namespace

NPARKSmirnowOneSample::NPARKSmirnowOneSample(std::unique_ptr<MCSettings> settings_)
    : FittedOneSampleTest(std::move(settings_))
{
}

NPARKSmirnowOneSample::~NPARKSmirnowOneSample() = default;

void NPARKSmirnowOneSample::ReadSettings()
{
    std::string name;
    if (settings->GetSettingValByName("distributionFunction", name))
        distribution = DistributionCode(name);
    settings->GetSettingValByName("min", params.minimum);
    settings->GetSettingValByName("max", params.maximum);
    settings->GetSettingValByName("mean", params.mean);
    settings->GetSettingValByName("stdDev", params.stdDev);
    settings->GetSettingValByName("isUseSample", isUseSample);
}

void NPARKSmirnowOneSample::RequestEstimate(DistributionParameters::Estimate which)
{
    if (!params.Request(which, variableIndex, weightIndex))
        AddError(kNoMemory);
}

void NPARKSmirnowOneSample::PrepareFirstCycle()
{
    if (distribution != kUniform && MCMV::IsMissing(params.mean))
        RequestEstimate(DistributionParameters::kMean);
    if (distribution == kNormal && MCMV::IsMissing(params.stdDev))
        RequestEstimate(DistributionParameters::kStdDev);
    // Every distribution needs the range: it bounds the empirical distribution function.
    if (MCMV::IsMissing(params.minimum) || MCMV::IsMissing(params.maximum))
        RequestEstimate(DistributionParameters::kRange);
}

void NPARKSmirnowOneSample::PrepareSecondCycle()
{
    switch (distribution) {
    case kUniform:
        if (MCPower::AlmostEqual(params.minimum, params.maximum, MCPower::gMachineEpsilon))
            return AddError(kUniformRange);
        cdf = &NPARKSmirnowOneSample::UniformAt;
        return;
    case kPoisson:
        if (!(params.mean > 0.0))
            return AddError(kPoissonValue);
        if (params.mean >= kPoissonNormalLimit) {
            params.stdDev = std::sqrt(params.mean);
            cdf = &NPARKSmirnowOneSample::NormalAt;
            AddMessage(TestMessage(MCStatus::Warning(kNormalApproximation), kMessageNote));
            return;
        }
        poisson.emplace(params.mean);
        cdf = &NPARKSmirnowOneSample::PoissonAt;
        return;
    case kExponential:
        if (!(params.mean > 0.0))
            return AddError(kExponentialMean);
        cdf = &NPARKSmirnowOneSample::ExponentialAt;
        return;
    default:
        if (!(params.stdDev > 0.0))
            return AddError(kNormalStdDev);
        cdf = &NPARKSmirnowOneSample::NormalAt;
        return;
    }
}

void NPARKSmirnowOneSample::ResetStatistic()
{
    maxAbsDifference = -DBL_MAX;
    maxPositiveDifference = -DBL_MAX;
    maxNegativeDifference = DBL_MAX;
    previousEmpirical = 0.0;
    heldCount = 0;
}

// A value the hypothesised distribution cannot produce is evidence against it: it is counted
// (the distribution function is 0 below its support and 1 above). Only the Poisson refuses
// values, since a non-integer one means the field is not a count at all.
bool NPARKSmirnowOneSample::Accepts(double x) const
{
    if (distribution == kPoisson)
        return x >= 0.0 && MCPower::AlmostEqual(x, std::trunc(x), MCPower::gMachineEpsilon);
    return true;
}

bool NPARKSmirnowOneSample::OutsideSupport(double x) const
{
    if (!CountsValues())
        return false;
    return distribution == kUniform ? x < params.minimum || x > params.maximum : x < 0.0;
}

void NPARKSmirnowOneSample::Count(double x, int64_t w)
{
    if (OutsideSupport(x))
        outsideWeight += w;
}

void NPARKSmirnowOneSample::Exclude(double x, int64_t w)
{
    FittedOneSampleTest::Exclude(x, w);
    if (distribution == kPoisson)
        AddError(kPoissonValue, {result_tables::FormatDouble(x), result_tables::FormatInteger(w)});
}

// The share of the values at or below a point, m of them. It is not clamped to a hypothesised
// range: values outside a given range must move it.
double NPARKSmirnowOneSample::Empirical(int64_t m) const
{
    return static_cast<double>(m) / static_cast<double>(totalN);
}

// The differences just before and at the group's jump. For the Poisson the left side is taken
// at v - 1, the largest integer below v, so the supremum runs over the integers only.
void NPARKSmirnowOneSample::AddGroup(double v, int64_t c, int64_t g)
{
    if (distribution != kPoisson) {
        held[heldCount++] = {v, c};
        if (heldCount == held.size())
            FlushGroups();
        return;
    }
    double d1 = 0.0;
    if (v != 0.0) {
        const double left = (this->*cdf)(v - 1.0);
        d1 = Empirical(c - g) - left;
    }
    const double empirical = Empirical(c);
    const double d2 = empirical - (this->*cdf)(v);
    previousEmpirical = empirical;
    UpdateDifferences(d1);
    UpdateDifferences(d2);
}

// The groups held back, in ascending order of value. The continuous distribution function is
// evaluated exactly at the first and the last of them, and so bounded in between: a group whose
// differences cannot pass the extremes found so far, wherever in those bounds its F lies, cannot
// change them, and is not evaluated. The bounds are widened far beyond the error with which a
// computed F may fail to ascend, so every extreme is still that of its exact evaluation.
void NPARKSmirnowOneSample::FlushGroups()
{
    constexpr double kSlack = 1e-9;
    if (heldCount == 0)
        return;
    const HeldGroup& first = held[0];
    const HeldGroup& last = held[heldCount - 1];
    const double fFirst = (this->*cdf)(first.value);
    const double fLast = heldCount > 1 ? (this->*cdf)(last.value) : fFirst;
    const bool bounded = fFirst >= 0.0 && fLast <= 1.0 && fFirst <= fLast;
    for (std::size_t i = 0; i < heldCount; ++i) {
        const double v = held[i].value;
        const double empirical = Empirical(held[i].count);
        double f = 0.0;
        if (i == 0) {
            f = fFirst;
        } else if (i + 1 == heldCount) {
            f = fLast;
        } else if (bounded && first.value <= v && v <= last.value &&
                   CannotPassExtremes(previousEmpirical, empirical, fFirst - kSlack, fLast + kSlack)) {
            previousEmpirical = empirical;
            continue;
        } else {
            f = (this->*cdf)(v);
        }
        UpdateDifferences(previousEmpirical - f);
        UpdateDifferences(empirical - f);
        previousEmpirical = empirical;
    }
    heldCount = 0;
}

// Whether e - F, for e the empirical function just below or at a group and F anywhere in [lower,
// upper], stays within the extremes so far. Subtraction rounds monotonically, so the computed
// differences stay within the bounds computed here.
bool NPARKSmirnowOneSample::CannotPassExtremes(double below, double at, double lower, double upper) const
{
    const double highest = std::max(below, at) - lower;
    const double lowest = std::min(below, at) - upper;
    return highest <= std::max(maxPositiveDifference, 0.0) && lowest >= std::min(maxNegativeDifference, 0.0) &&
           std::max(std::fabs(highest), std::fabs(lowest)) <= maxAbsDifference;
}

void NPARKSmirnowOneSample::UpdateDifferences(double d)
{
    maxAbsDifference = std::max(maxAbsDifference, std::fabs(d));
    if (d > 0.0)
        maxPositiveDifference = std::max(maxPositiveDifference, d);
    if (d < 0.0)
        maxNegativeDifference = std::min(maxNegativeDifference, d);
}

double NPARKSmirnowOneSample::NormalAt(double y) { return NormalCdf(y, params.mean, params.stdDev); }
double NPARKSmirnowOneSample::UniformAt(double y) { return UniformCdf(y, params.minimum, params.maximum); }
double NPARKSmirnowOneSample::ExponentialAt(double y) { return ExponentialCdf(y, params.mean); }
double NPARKSmirnowOneSample::PoissonAt(double y) { return (*poisson)(y); }

int32_t NPARKSmirnowOneSample::NoValidCasesCode() const
{
    return distribution == kUniform       ? kNoValidUniform
           : distribution == kExponential ? kExponentialMean
                                          : test_codes::kNoValidCases;
}

void NPARKSmirnowOneSample::ComputeSignificance()
{
    FlushGroups();
    if (distribution == kNormal && isUseSample) {
        const LillieforsApproxSig sig = LillieforsApproximateSig(maxAbsDifference, totalN);
        pValue = sig.p;
        pIsLowerBound = sig.lowerBound;
        return;
    }
    zStatistic = std::sqrt(static_cast<double>(totalN)) * maxAbsDifference;
    if (!KolmogorovAsymptoticSig(zStatistic, pValue))
        AddError(kSeriesFailed);
}

void NPARKSmirnowOneSample::AddOutsideSupportNote()
{
    if (outsideWeight > 0) {
        AddMessage(TestMessage(MCStatus::Warning(kValuesOutsideSupport), kMessageNote,
                               {result_tables::FormatInteger(outsideWeight)}));
    }
}

void NPARKSmirnowOneSample::AddConditionTable(XMLElement& algorithm) const
{
    const std::string field = result_tables::FormatInteger(variableIndex);
    switch (distribution) {
    case kUniform:
        AddCondition(algorithm, "UniformDistribution_O_KolmogorovSmirnov_3",
                     {field, FormatOrMissing(params.minimum), FormatOrMissing(params.maximum)});
        return;
    case kExponential:
        AddCondition(algorithm, "ExponentialDistribution_O_KolmogorovSmirnov_2", {field, FormatOrMissing(params.mean)});
        return;
    case kPoisson:
        AddCondition(algorithm, "PoissonDistribution_O_KolmogorovSmirnov_2", {field, FormatOrMissing(params.mean)});
        return;
    default:
        break;
    }
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "Condition");
    result_tables::AddAttribute(*table, "ConditionKey", "NormalDistribution_O_KolmogorovSmirnov_3");
    result_tables::AddAttribute(*table, "isUseSample", isUseSample ? "true" : "false");
    result_tables::AddAttribute(*table, "%0", field);
    result_tables::AddAttribute(*table, "%1", FormatOrMissing(params.mean));
    result_tables::AddAttribute(*table, "%2", FormatOrMissing(params.stdDev));
}

void NPARKSmirnowOneSample::AddStatisticsTable(XMLElement& algorithm) const
{
    XMLElement* table = result_tables::AddStructuredTable(algorithm, "StatisticsResult");
    result_tables::AddIntegerAttribute(*table, "TotalN", totalN + excludedWeight);
    XMLElement* extremes = result_tables::AddStructuredTable(*table, "MostExtremeDifferences");
    const auto initialOr = [](double value, double initial) {
        return value == initial ? std::string("__MISSING__") : result_tables::FormatDouble(value);
    };
    result_tables::AddAttribute(*extremes, "Absolute", initialOr(maxAbsDifference, -DBL_MAX));
    result_tables::AddAttribute(*extremes, "Positive", initialOr(maxPositiveDifference, -DBL_MAX));
    result_tables::AddAttribute(*extremes, "Negative", initialOr(maxNegativeDifference, DBL_MAX));
    const bool lillieforsSig = distribution == kNormal && isUseSample;
    result_tables::AddDoubleAttribute(*table, "TestStatistic", lillieforsSig ? maxAbsDifference : zStatistic);
    const std::string p = FormatOrMissing(pValue);
    result_tables::AddAttribute(*table, "AsymptoticSig2Tailed", pIsLowerBound ? ">" + p : p);
}

std::unique_ptr<XMLElement> NPARKSmirnowOneSample::CreateResult()
{
    AddOutsideSupportNote();
    auto algorithm = CreateTestElement("OKolmogorovSmirnov", result_kind::kOneSample, sigLevel,
                                       PValueForDecision(pValue));
    AddConditionTable(*algorithm);
    AddMessageTable(*algorithm);
    if (!Failed())
        AddStatisticsTable(*algorithm);
    return algorithm;
}
