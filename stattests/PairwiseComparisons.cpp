/*
 * Handles the shared bookkeeping of pairwise follow-ups: it Bonferroni-adjusts significances,
 * builds one comparison for each pair i < j through the caller's statistic, and turns a difference
 * and its standard error into a two-sided normal outcome.
 */
#include "stattests/PairwiseComparisons.h"

#include <algorithm>
#include <cmath>

#include "algcore/MCDistFun.h"

double BonferroniAdjusted(double significance, int64_t sampleCount)
{
    if (MCMV::IsMissing(significance) || std::isnan(significance))
        return significance;
    const double m = static_cast<double>(sampleCount);
    // With 4 samples there are 6 pairs, so p = 0.02 becomes 0.12; the cap at 1 keeps a large
    // product a probability.
    return std::min(1.0, significance * m * (m - 1.0) / 2.0);
}

std::vector<PairComparison> ComparePairs(const std::vector<int64_t>& samples, const PairStatistic& statistic,
                                         int64_t sampleCount)
{
    std::vector<PairComparison> pairs;
    // The adjustment uses sampleCount rather than samples.size(), so a listed subset is still
    // adjusted over all pairs.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            PairComparison pair;
            pair.first = samples[i];
            pair.second = samples[j];
            pair.outcome = statistic(samples[i], samples[j]);
            pair.adjustedSignificance = BonferroniAdjusted(pair.outcome.significance, sampleCount);
            pairs.push_back(pair);
        }
    }
    return pairs;
}

ComparisonOutcome NormalPairOutcome(double difference, double standardError)
{
    ComparisonOutcome outcome;
    outcome.statistic = difference;
    outcome.standardError = standardError;
    // The negated test also sends a NaN standard error to the tied outcome.
    if (!(standardError > 0.0)) {
        outcome.standardized = 0.0;
        outcome.significance = 1.0;
        return outcome;
    }
    outcome.standardized = difference / standardError;
    outcome.significance = std::min(1.0, 2.0 * MCDistFun::UpperStdNorm(std::fabs(outcome.standardized)));
    return outcome;
}
