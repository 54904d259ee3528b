#include "stattests/NPARRank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

using Ranks = std::vector<std::pair<double, double>>;

// Feeds (value, weight, label) triples in order and closes the last tie group.
void Feed(NPARRank& ranker, const std::vector<std::vector<double>>& entries)
{
    for (const auto& e : entries)
        EXPECT_TRUE(ranker.AddValue(e[0], e[1], e[2]).IsOK());
    ranker.CloseTieGroup();
}

TEST(RankTest, MidRanksAndTieCorrection)
{
    NPARRank ranker;
    Feed(ranker, {{1, 1, 0}, {2, 1, 0}, {2, 1, 0}, {3, 1, 0}});
    const RankGroupStats& g = ranker.GetGroupStats(0);
    EXPECT_EQ(g.ranks, (Ranks{{1, 1}, {2.5, 1}, {2.5, 1}, {4, 1}}));
    EXPECT_DOUBLE_EQ(g.rankSum, 10.0);
    EXPECT_EQ(g.minRank, 1.0);
    EXPECT_EQ(g.maxRank, 4.0);
    EXPECT_EQ(ranker.GetTieSizes(), (std::map<double, int64_t>{{2.0, 2}}));
    EXPECT_DOUBLE_EQ(ranker.GetTieCorrectionSum(), 6.0);
}

TEST(RankTest, WeightedValueIsATieGroupOfItsWeight)
{
    NPARRank ranker;
    Feed(ranker, {{5, 3, 1}});
    EXPECT_EQ(ranker.GetGroupStats(1).ranks, (Ranks{{2, 3}}));
    EXPECT_DOUBLE_EQ(ranker.GetGroupStats(1).rankSum, 6.0);
    EXPECT_DOUBLE_EQ(ranker.GetTieCorrectionSum(), 24.0);
}

TEST(RankTest, RanksAreSharedAcrossGroups)
{
    // Groups -1 and +1 interleaved: a tie spanning both groups gives both the same mid-rank.
    NPARRank ranker;
    Feed(ranker, {{1, 1, -1}, {2, 1, 1}, {2, 2, -1}, {4, 1, 1}});
    EXPECT_EQ(ranker.GetGroupStats(-1).ranks, (Ranks{{1, 1}, {3, 2}}));
    EXPECT_EQ(ranker.GetGroupStats(1).ranks, (Ranks{{3, 1}, {5, 1}}));
    EXPECT_DOUBLE_EQ(ranker.GetGroupStats(-1).rankSum, 7.0);
    EXPECT_DOUBLE_EQ(ranker.GetGroupStats(1).rankSum, 8.0);
    EXPECT_DOUBLE_EQ(ranker.GetTieCorrectionSum(), 24.0);  // one tie of size 3
}

TEST(RankTest, TiesAreJudgedAgainstTheOpeningValueRelativeToMagnitude)
{
    struct Case {
        std::vector<double> values;
        std::vector<double> expectedRanks;
    };
    const std::vector<Case> cases = {
        {{1.0, 1.0 + 0.5e-14, 1.0 + 0.9e-14}, {2, 2, 2}},  // all within 1e-14 of the opener
        // Each step is below the tolerance, but the third is 1.2e-14 from the opening value.
        {{1.0, 1.0 + 0.6e-14, 1.0 + 1.2e-14}, {1.5, 1.5, 3}},
        // Small units: distinct values 1e-15 apart stay distinct, as the same data scaled up do.
        {{1e-15, 2e-15, 3e-15}, {1, 2, 3}},
        {{0.0, 1e-300, 2e-300}, {1, 2, 3}},
        // Large units: the tolerance grows with the values.
        {{1e20, 1e20 + 65536.0, 1e20 + 131072.0}, {2, 2, 2}},
        {{-1.0, -1.0 + 0.5e-14, 1.0}, {1.5, 1.5, 3}},
        {{0.0, 0.0, 0.0}, {2, 2, 2}},  // exact zeros tie with each other
    };
    for (const auto& c : cases) {
        NPARRank ranker;
        for (double v : c.values)
            ranker.AddValue(v, 1, 0);
        ranker.CloseTieGroup();
        const Ranks& ranks = ranker.GetGroupStats(0).ranks;
        ASSERT_EQ(ranks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ranks[i].first, c.expectedRanks[i]) << "opener " << c.values[0] << " i = " << i;
    }
}

TEST(RankTest, FractionalWeightsRankByTruncatedWeightButSumFullWeight)
{
    NPARRank ranker;
    Feed(ranker, {{1, 2.7, 0}, {2, 1.5, 0}});
    // Truncated weights 2 and 1: ranks 1.5 and 3; the sums carry 2.7 and 1.5.
    EXPECT_EQ(ranker.GetGroupStats(0).ranks, (Ranks{{1.5, 2.7}, {3, 1.5}}));
    EXPECT_DOUBLE_EQ(ranker.GetGroupStats(0).rankSum, 1.5 * 2.7 + 3 * 1.5);
    EXPECT_DOUBLE_EQ(ranker.GetTieCorrectionSum(), 6.0);
}

TEST(RankTest, LastGroupNeedsTheFinalClose)
{
    NPARRank ranker;
    ranker.AddValue(1, 1, 0);
    ranker.AddValue(2, 1, 0);
    EXPECT_EQ(ranker.GetGroupStats(0).ranks, (Ranks{{1, 1}}));
    ranker.CloseTieGroup();
    EXPECT_EQ(ranker.GetGroupStats(0).ranks, (Ranks{{1, 1}, {2, 1}}));
}

TEST(RankTest, UnseenGroupKeepsInitialValuesAndResetStartsOver)
{
    NPARRank ranker;
    Feed(ranker, {{1, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(ranker.GetGroupStats(7).minRank, -1.0);
    EXPECT_TRUE(ranker.GetGroupStats(7).ranks.empty());

    ranker.Reset();
    EXPECT_EQ(ranker.GetTieCorrectionSum(), 0.0);
    Feed(ranker, {{9, 1, 0}});
    EXPECT_EQ(ranker.GetGroupStats(0).ranks, (Ranks{{1, 1}}));
}

TEST(RankTest, LargeWeightsDoNotWrap)
{
    // Three records of weight 2^31 - 1 sum beyond 32 bits; ranks and the tie term stay exact.
    const double w = 2147483647.0;
    NPARRank ranker;
    Feed(ranker, {{1, w, 0}, {2, w, 0}, {3, w, 0}});
    const Ranks& ranks = ranker.GetGroupStats(0).ranks;
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_DOUBLE_EQ(ranks[2].first, 2 * w + (w + 1) / 2);
    EXPECT_GT(ranks[2].first, ranks[1].first);
    const double t = w;
    EXPECT_DOUBLE_EQ(ranker.GetTieCorrectionSum(), 3 * (t * t * t - t));
}

TEST(RankTest, RankListsCanBeSkipped)
{
    NPARRank ranker(false);
    Feed(ranker, {{1, 1, 0}, {2, 1, 0}});
    EXPECT_TRUE(ranker.GetGroupStats(0).ranks.empty());
    EXPECT_DOUBLE_EQ(ranker.GetGroupStats(0).rankSum, 3.0);
    EXPECT_EQ(ranker.GetGroupStats(0).maxRank, 2.0);
}

}  // namespace
