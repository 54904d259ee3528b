/*
 * Accumulates weighted within-case rank sums and tie terms, then turns them into Q and its
 * chi-square significance. Reset(fields) sets the field list and sizes the sums and the reused
 * case buffer before any case is added; Reset() empties the sums but keeps the fields.
 */
#include "stattests/FriedmanRankSums.h"

#include <algorithm>

#include "algcore/MCDistFun.h"

FriedmanRankSums::FriedmanRankSums(std::vector<int32_t> fields) { Reset(std::move(fields)); }

void FriedmanRankSums::Reset()
{
    // Only the sums are emptied; the field list and buffer sizes stay.
    std::fill(rankSums_.begin(), rankSums_.end(), 0.0);
    tieSum_ = 0.0;
    totalN_ = 0.0;
}

void FriedmanRankSums::Reset(std::vector<int32_t> fields)
{
    fields_ = std::move(fields);
    rankSums_.assign(fields_.size(), 0.0);
    // Sized once, so AddRanked reuses it for every case without allocating.
    caseValues_.resize(fields_.size());
    tieSum_ = 0.0;
    totalN_ = 0.0;
}

void FriedmanRankSums::AddRanked(const double* row, double w)
{
    for (std::size_t j = 0; j < fields_.size(); ++j)
        caseValues_[j] = row[fields_[j]];
    ranks_.Rank(caseValues_);
    for (std::size_t j = 0; j < fields_.size(); ++j)
        rankSums_[j] += w * ranks_.Rank(j);
    // Each case's tie term enters T with its weight, like its ranks.
    tieSum_ += w * ranks_.TieTerm();
    totalN_ += w;
}

std::vector<double> FriedmanRankSums::MeanRanks() const
{
    std::vector<double> means(rankSums_.size(), 0.0);
    // With no cases every mean stays 0 rather than dividing by zero.
    if (totalN_ > 0.0) {
        for (std::size_t j = 0; j < means.size(); ++j)
            means[j] = rankSums_[j] / totalN_;
    }
    return means;
}

double FriedmanRankSums::Statistic() const
{
    const double k = static_cast<double>(fields_.size());
    const double n = totalN_;
    if (n <= 0.0 || k < 2.0)
        return 0.0;
    // With no ties T = 0 and the correction is 1; fully tied cases drive it to 0.
    const double correction = 1.0 - tieSum_ / ((k - 1.0) * k * n * (k + 1.0));
    if (correction == 0.0)
        return 0.0;
    // The rank sum each field would have with no effect: N = 4 and k = 3 give 8.
    const double expected = n * (k + 1.0) / 2.0;
    double spread = 0.0;
    for (double r : rankSums_)
        spread += (r - expected) * (r - expected);
    return 12.0 / (k * n * (k + 1.0)) * spread / correction;
}

double FriedmanRankSums::Significance() const
{
    // k fields give k - 1 degrees of freedom.
    return MCDistFun::UpperChi(Statistic(), static_cast<double>(fields_.size()) - 1.0);
}
