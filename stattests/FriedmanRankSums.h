// The Friedman statistic of a set of related fields: every case is ranked within itself over
// those fields, and the weighted rank sums and tie terms are accumulated. One accumulator serves
// the whole test and one each stepwise candidate subset.
//
// Statistic (Friedman 1937, with the usual tie correction; Conover, Practical Nonparametric
// Statistics, 3rd ed., 5.8):
//   Q = 12 / (k N (k + 1)) * sum_j (R_j - N (k + 1) / 2)^2 / (1 - T / ((k - 1) k N (k + 1)))
// which equals the textbook form (12 / (k N (k + 1)) sum R_j^2 - 3 N (k + 1)) / C but cannot go
// below 0 by cancellation. Every case fully tied (C = 0) gives Q = 0.
#pragma once

#include <cstdint>
#include <vector>

#include "algcore/Record.h"
#include "stattests/WithinCaseRanks.h"

class FriedmanRankSums {
public:
    FriedmanRankSums() = default;
    // The record positions of the fields, in the order their rank sums are kept.
    explicit FriedmanRankSums(std::vector<int32_t> fields);

    // Empties the sums (and, with a new field list, changes the fields).
    void Reset();
    void Reset(std::vector<int32_t> fields);

    // Ranks the case over the fields and adds it with its (whole) weight; weight 0 adds nothing.
    void AddCase(const Record& record, int64_t weight)
    {
        if (weight > 0)
            AddRanked(record.Data(), static_cast<double>(weight));
    }
    // The same for a record's row of values, two fields without a call: the same sums to the bit.
    void AddRow(const double* row, int64_t weight)
    {
        if (weight <= 0)
            return;
        if (fields_.size() == 2) {
            AddPair(row[fields_[0]], row[fields_[1]], static_cast<double>(weight));
            return;
        }
        AddRanked(row, static_cast<double>(weight));
    }

    std::size_t FieldCount() const { return fields_.size(); }
    const std::vector<int32_t>& Fields() const { return fields_; }
    double TotalN() const { return totalN_; }
    const std::vector<double>& RankSums() const { return rankSums_; }
    double TieSum() const { return tieSum_; }

    // R_j / N per field.
    std::vector<double> MeanRanks() const;
    // Q as above; 0 when N = 0 or every case is fully tied.
    double Statistic() const;
    // P(chi-square with k - 1 degrees of freedom > Q).
    double Significance() const;

private:
    // Two fields, the commonest case, with the sums added in the order and form AddRanked adds
    // them.
    void AddPair(double first, double second, double w)
    {
        const WithinCaseRanks::PairRanks ranks = WithinCaseRanks::RankTwo(first, second);
        rankSums_[0] += w * ranks.first;
        rankSums_[1] += w * ranks.second;
        tieSum_ += w * ranks.tieTerm;
        totalN_ += w;
    }
    void AddRanked(const double* row, double w);

    std::vector<int32_t> fields_;
    std::vector<double> rankSums_;
    double tieSum_ = 0.0;
    double totalN_ = 0.0;
    std::vector<double> caseValues_;
    WithinCaseRanks ranks_;
};
