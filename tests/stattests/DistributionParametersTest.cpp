/*
 * Checks DistributionParameters, which is fed rows of value and weight through AddRecord and
 * EndPass and then copies sample estimates into its public fields with TakeEstimates. Estimates
 * must be requested before the pass, and TakeEstimates is called after EndPass. The first test
 * checks that only requested fields are overwritten. The second compares the range, bit for bit,
 * with MCContUnivariateVariable's minimum and maximum over the same rows.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "algcore/Record.h"
#include "data/DescriptiveTypes.h"
#include "data/MCContUnivariateVariable.h"
#include "stattests/DistributionParameters.h"

namespace {

// Field 0 holds the value, field 1 its frequency weight.
void FirstPass(DistributionParameters& params, const std::vector<std::vector<double>>& rows)
{
    for (const std::vector<double>& row : rows) {
        const Record record(row.data(), row.size());
        params.AddRecord(&record);
    }
    params.EndPass();
}

// Weighted sample: N = 1 + 2 + 1 = 4, sum = 2 + 8 + 10 = 20, so the mean is 5, the minimum 2 and
// the maximum 10.
const std::vector<std::vector<double>> kRows = {{2.0, 1.0}, {4.0, 2.0}, {10.0, 1.0}};

// Only the parameters marked for estimation take the sample's values; given ones stay.
TEST(DistributionParametersTest, TakesOnlyTheRequestedEstimates)
{
    struct Case {
        const char* what;
        std::vector<DistributionParameters::Estimate> requested;
        double minimum, maximum, mean, stdDev;
    };
    // Equals none of the sample's estimates, so a field that keeps it shows it was not
    // overwritten.
    const double given = 7.0;
    const Case cases[] = {
        {"nothing", {}, given, given, given, given},
        {"range", {DistributionParameters::kRange}, 2.0, 10.0, given, given},
        {"mean", {DistributionParameters::kMean}, given, given, 5.0, given},
        // Weighted: squares 9 + 2 * 1 + 25 over N - 1 = 3.
        {"mean and deviation", {DistributionParameters::kMean, DistributionParameters::kStdDev}, given, given, 5.0,
         2.0 * std::sqrt(3.0)},
    };
    for (const Case& c : cases) {
        DistributionParameters params;
        params.minimum = params.maximum = params.mean = params.stdDev = given;
        for (DistributionParameters::Estimate which : c.requested)
            ASSERT_TRUE(params.Request(which, 0, 1)) << c.what;
        FirstPass(params, kRows);
        params.TakeEstimates();
        // True only in the range case, the one whose expected minimum differs from the given
        // value.
        EXPECT_EQ(params.EstimatesRange(), c.minimum != given) << c.what;
        EXPECT_DOUBLE_EQ(params.minimum, c.minimum) << c.what;
        EXPECT_DOUBLE_EQ(params.maximum, c.maximum) << c.what;
        EXPECT_DOUBLE_EQ(params.mean, c.mean) << c.what;
        EXPECT_DOUBLE_EQ(params.stdDev, c.stdDev) << c.what;
    }
}

// The range is followed without the descriptive accumulator, by its rule: the first of equal
// values stays, so -0 and 0 come back as they came, and infinities are kept.
TEST(DistributionParametersTest, RangeAsTheDescriptiveAccumulatorFindsIt)
{
    const double inf = HUGE_VAL;
    // Includes zero-weight rows, and the last sample has nothing else; whatever each path does
    // with them, both must agree.
    const std::vector<std::vector<std::vector<double>>> samples = {
        {{-0.0, 1.0}, {0.0, 1.0}, {3.0, 1.0}, {-0.0, 2.0}},
        {{0.0, 1.0}, {-0.0, 1.0}, {-2.0, 1.0}, {-2.0, 1.0}},
        {{1.0, 1.0}, {inf, 1.0}, {-inf, 0.0}},
        {{5.0, 0.0}},
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        DistributionParameters params;
        ASSERT_TRUE(params.Request(DistributionParameters::kRange, 0, 1));
        FirstPass(params, samples[i]);
        params.TakeEstimates();
        MCContUnivariateVariable described(0, 1);
        described.RequestStatistic(kStatMinimum);
        described.RequestStatistic(kStatMaximum);
        for (const std::vector<double>& row : samples[i]) {
            const Record record(row.data(), row.size());
            described.AddRecord(&record);
        }
        described.EndPass();
        // Comparing bit patterns tells -0 from 0, which comparing the doubles would not.
        EXPECT_EQ(std::bit_cast<uint64_t>(params.minimum), std::bit_cast<uint64_t>(described.GetMinimum())) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(params.maximum), std::bit_cast<uint64_t>(described.GetMaximum())) << i;
    }
}

}  // namespace
