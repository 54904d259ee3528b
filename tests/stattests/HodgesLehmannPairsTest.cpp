/*
 * Checks the related-samples Hodges-Lehmann estimate and its asymptotic interval. Each run feeds a
 * list of differences, with or without weights, through RelatedRun. BruteForce rebuilds the same
 * three numbers by listing every Walsh average, and the two must agree exactly.
 * WalshAverages::AtRank is checked against the sorted list at every rank, and a large sample
 * checks a case that is never listed. The result element and its error messages are checked last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "algcore/MCDistFun.h"
#include "stattests/RelatedFixture.h"
#include "stattests/WalshAverages.h"

namespace {

using related::Entry;
using related::Messages;
using related::Number;
using related::RelatedRun;
using related::Value;

// The entry naming the two variables a and b, used by every run that is meant to succeed.
const MCSettings kPair = Entry({"a", "b"});

struct Interval {
    double estimate, lower, upper;
};

// The definition, by materialising every Walsh average: weights w_i w_j (w_i (w_i + 1) / 2 on the
// diagonal), the median by the cumulative weights, the limits at the floor/ceiling ranks of the
// signed-rank normal approximation; with zero differences all on differences shifted to >= 1.
// Ties of the ranking are exact equalities here, so the inputs must tie exactly.
Interval BruteForce(std::vector<double> d, std::vector<double> w, bool weighted, double confidence)
{
    const double minimum = *std::min_element(d.begin(), d.end());
    const bool zeros = std::count(d.begin(), d.end(), 0.0) > 0;
    const double shift = zeros ? 1.0 - minimum : 0.0;
    for (double& x : d) x += shift;
    std::vector<std::pair<double, double>> walsh;
    for (std::size_t i = 0; i < d.size(); ++i)
        for (std::size_t j = i; j < d.size(); ++j)
            walsh.emplace_back((d[i] + d[j]) / 2, i == j ? w[i] * (w[i] + 1) / 2 : w[i] * w[j]);
    // The stable sort keeps equal averages in the order they were made, and c[k] is then the last
    // rank held by walsh[k].
    std::stable_sort(walsh.begin(), walsh.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<double> c;
    for (const auto& [value, weight] : walsh) c.push_back((c.empty() ? 0.0 : c.back()) + weight);
    // Returns the average whose ranks c[k-1] + 1 through c[k] contain r, or an end average when r
    // lies outside the range; a fractional r in a gap between blocks matches nothing and fails the
    // test.
    const auto atRank = [&](double r) {
        if (r >= c.back()) return walsh.back().first;
        if (c.front() >= r) return walsh.front().first;
        for (std::size_t k = 1; k < c.size(); ++k)
            if (c[k - 1] + 1 <= r && r <= c[k]) return walsh[k].first;
        ADD_FAILURE() << "no entry at rank " << r;
        return 0.0;
    };
    const double total = c.back();
    // h is the median rank; a total of 6 gives 3.5.
    const double h = (total + 1) / 2;
    Interval result{0, 0, 0};
    bool between = false;
    // With an even total, h can fall between two blocks; for {1, 2, 3}, c runs 1 to 6, so c[2] = 3
    // < 3.5 < 4 and the estimate is (walsh[2] + walsh[3]) / 2 = 2.
    if (std::fmod(total, 2.0) == 0 && walsh.size() > 1)
        for (std::size_t k = 0; k + 1 < walsh.size() && !between; ++k)
            if (c[k] < h && h < c[k] + 1) {
                result.estimate = (walsh[k].first + walsh[k + 1].first) / 2;
                between = true;
            }
    if (!between) result.estimate = atRank(h);
    // n is the total weight, and each distinct absolute value of the shifted differences adds t^3
    // - t to the tie term, where t is the weight at that value.
    double n = 0, ties = 0;
    std::vector<double> magnitudes;
    for (std::size_t i = 0; i < d.size(); ++i) {
        n += w[i];
        magnitudes.push_back(std::fabs(d[i]));
    }
    std::vector<double> seen;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (std::find(seen.begin(), seen.end(), magnitudes[i]) != seen.end()) continue;
        seen.push_back(magnitudes[i]);
        double t = 0;
        for (std::size_t j = 0; j < d.size(); ++j)
            if (magnitudes[j] == magnitudes[i]) t += w[j];
        ties += t * t * t - t;
    }
    const double expected = n * (n + 1) / 4;
    const double se = std::sqrt((2 * n + 1) * (n + 1) * n / 24 - ties / 48);
    const double z = MCDistFun::IdfStdNorm(1 - (1 - confidence) / 2);
    // lo and hi are the floor and ceiling of the signed-rank mean n(n + 1) / 4 less or plus z
    // standard errors; they are ranks among the Walsh averages.
    const double lo = std::floor(expected - z * se), hi = std::ceil(expected + z * se);
    const double count = static_cast<double>(walsh.size());
    // Weighted limits go through atRank at ranks lo + 1 and hi; unweighted ones index the sorted
    // list directly, taking the first average when lo + 1 < 1 and the last when hi passes the
    // count.
    if (weighted) {
        result.lower = atRank(lo + 1);
        result.upper = atRank(hi);
    } else if (lo + 1 < 1) {
        result.lower = walsh.front().first;
        result.upper = hi > count ? walsh.back().first : walsh[static_cast<std::size_t>(hi) - 1].first;
    } else {
        result.upper = walsh[static_cast<std::size_t>(std::min(hi, count)) - 1].first;
        result.lower = walsh[static_cast<std::size_t>(lo)].first;
    }
    result.estimate -= shift;
    result.lower -= shift;
    result.upper -= shift;
    return result;
}

// An empty weight list makes the run unweighted; any message fails the test before the three
// numbers are read.
Interval Estimate(const std::vector<double>& d, const std::vector<double>& w, double confidence = 0.95)
{
    RelatedRun run(!w.empty());
    run.settings.AddSetting("confidenceLevel", confidence);
    run.AddDifferences(d, w);
    const XMLElement& r = run.RunOne("RHodgesLehmannEstimatePairs", kPair);
    EXPECT_TRUE(Messages(r).empty());
    return {Number(r, "StatisticsResult/Estimate"), Number(r, "StatisticsResult/Asymptotic/Lower"),
            Number(r, "StatisticsResult/Asymptotic/Upper")};
}

TEST(HodgesLehmannPairsTest, WorkedExamples)
{
    // Walsh averages 1, 1.5, 2, 2, 2.5, 3: the median lies between the third and fourth, both 2.
    EXPECT_EQ(Estimate({1, 2, 3}, {}).estimate, 2.0);
    // Averages 1 (weight 3), 2 (weight 2), 3 (weight 1): the median falls between 1 and 2.
    EXPECT_EQ(Estimate({1, 3}, {2, 1}).estimate, 1.5);
}

// Values from the pool are halves or quarters, so every Walsh average is exact and ties compare
// equal. The fixed seed makes the trials repeat exactly. Odd trials weight each case 1 to 4, and
// every third trial uses 90% confidence.
TEST(HodgesLehmannPairsTest, EqualsTheMaterialisedDefinition)
{
    // Halves and small integers tie exactly; zero differences bring the shift in.
    const double pool[] = {-2, -1, -0.5, 0, 0.5, 1, 1.5, 3, 7.25};
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t m = 1 + random() % 14;
        const bool weighted = trial % 2 == 1;
        std::vector<double> d(m), w(m, 1.0);
        for (auto& x : d) x = pool[random() % std::size(pool)];
        if (weighted)
            for (auto& x : w) x = 1 + static_cast<double>(random() % 4);
        const double confidence = trial % 3 == 0 ? 0.9 : 0.95;
        const Interval expected = BruteForce(d, w, weighted, confidence);
        const Interval found = Estimate(d, weighted ? w : std::vector<double>{}, confidence);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " m " << m);
        EXPECT_EQ(found.estimate, expected.estimate);
        EXPECT_EQ(found.lower, expected.lower);
        EXPECT_EQ(found.upper, expected.upper);
    }
}

TEST(HodgesLehmannPairsTest, EveryRankOfTheWalshAverages)
{
    // Sizes past the point where the search first narrows, and data with heavy ties.
    std::mt19937 random(5);
    // With 3 distinct values the ties are heavy; with 1000 they are mostly distinct. Values are
    // multiples of 1/8, so sums and halves stay exact.
    for (const std::size_t m : {1u, 7u, 60u, 300u}) {
        for (const int distinct : {3, 1000}) {
            std::vector<std::pair<double, double>> d(m);
            for (auto& [x, w] : d) {
                x = static_cast<double>(static_cast<int>(random() % distinct) - distinct / 2) / 8.0;
                w = 1 + static_cast<double>(random() % 3);
            }
            std::sort(d.begin(), d.end());
            std::vector<std::pair<double, double>> all;
            for (std::size_t i = 0; i < m; ++i)
                for (std::size_t j = i; j < m; ++j)
                    all.emplace_back(WalshAverages::Average(d[i].first, d[j].first),
                                     i == j ? d[i].second * (d[i].second + 1) / 2 : d[i].second * d[j].second);
            std::sort(all.begin(), all.end());
            // WalshAverages takes the sorted (value, weight) pairs; the test lists the same
            // averages with the same weights through WalshAverages::Average.
            const WalshAverages walsh(d);
            // The first and last rank of every member cover each step of the count; of the
            // larger set a sample of members keeps the test short.
            const std::size_t step = all.size() > 5000 ? 97 : 1;
            double cumulative = 0;
            for (std::size_t k = 0; k < all.size(); ++k) {
                const auto& [value, weight] = all[k];
                const double first = cumulative + 1;
                cumulative += weight;
                if (k % step != 0) continue;
                ASSERT_EQ(walsh.AtRank(first), value) << "m " << m << " rank " << first;
                ASSERT_EQ(walsh.AtRank(cumulative), value) << "m " << m << " rank " << cumulative;
            }
            EXPECT_EQ(walsh.TotalWeight(), cumulative);
            // Ranks below 1 and beyond the total weight clamp to the smallest and largest average.
            EXPECT_EQ(walsh.AtRank(0), all.front().first);
            EXPECT_EQ(walsh.AtRank(cumulative + 5), all.back().first);
        }
    }
}

TEST(HodgesLehmannPairsTest, LargeSamplesAreNotMaterialised)
{
    // 300,000 differences have 4.5e10 Walsh averages (some 700 GB as (value, weight) pairs). For
    // d = 1..m the median Walsh average is (m + 1) / 2, and the interval is symmetric about it.
    const int m = 300000;
    std::vector<double> d(m);
    for (int k = 0; k < m; ++k) d[k] = k + 1;
    const Interval found = Estimate(d, {});
    // (m + 1) / 2 is 150000.5, which a double holds exactly.
    EXPECT_EQ(found.estimate, (m + 1) / 2.0);
    EXPECT_EQ(found.estimate - found.lower, found.upper - found.estimate);
    EXPECT_LT(found.lower, found.estimate);
}

TEST(HodgesLehmannPairsTest, ShiftAndZeroDifferences)
{
    // The zero differences count in n; the estimate is that of the same data without a shift.
    const Interval found = Estimate({0, 0, 2, 4, -1}, {});
    // The 15 Walsh averages of these five values, sorted, have 1 as the 8th.
    EXPECT_EQ(found.estimate, BruteForce({0, 0, 2, 4, -1}, {1, 1, 1, 1, 1}, false, 0.95).estimate);
    EXPECT_EQ(found.estimate, 1.0);
}

TEST(HodgesLehmannPairsTest, ResultShapeAndErrors)
{
    RelatedRun run;
    run.AddDifferences({1, 2, 3});
    const XMLElement& r = run.RunOne("RHodgesLehmannEstimatePairs", kPair);
    EXPECT_EQ(*r.GetAttribute("type"), "confidence_interval");
    EXPECT_EQ(*r.GetAttribute("classification"), "Related_Samples");
    // A confidence interval carries no decision attribute.
    EXPECT_EQ(r.GetAttribute("decision"), nullptr);
    EXPECT_EQ(Value(r, "Condition/ConditionKey"), "R_HodgesLehman_2");
    EXPECT_EQ(Value(r, "Condition/%1"), "1");

    struct Case {
        MCSettings entry;
        std::string message;
    };
    const Case cases[] = {
        {Entry({"a", "b", "c"}), "222409 error"},
        {Entry({"a", "nope"}), "222403 error nope"},
        {Entry({"a", "t"}), "222404 error 7"},
        {MCSettings(), "222410 error"},
    };
    // Each malformed entry must give exactly its one message and no estimate.
    for (const Case& c : cases) {
        RelatedRun failing;
        failing.Add(1, 2);
        const XMLElement& e = failing.RunOne("RHodgesLehmannEstimatePairs", c.entry);
        EXPECT_EQ(Messages(e), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Value(e, "StatisticsResult/Estimate"), "<absent>");
    }
    RelatedRun empty;
    // The only pair has a system-missing value, so the run reports message 220003 alone.
    empty.Add(fixtures::kSysmis, 1);
    EXPECT_EQ(Messages(empty.RunOne("RHodgesLehmannEstimatePairs", kPair)), (std::vector<std::string>{"220003 error"}));
}

}  // namespace
