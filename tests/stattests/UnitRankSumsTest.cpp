// The rank sums of values of weight one by group slot against the general ranking (NPARRank) fed
// the same values: equal to the bit, over ties, near ties judged against the opener, signed
// zeros, infinities, empty slots, and groups that span the blocks the sums read at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "stattests/NPARRank.h"
#include "stattests/UnitRankSums.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

struct Labelled {
    double value;
    int32_t slot;
};

// Both rankings over `values` (ascending), fed in pieces of `piece` values; the rank sums of every
// slot and the tie sums must agree exactly.
void ExpectSameSums(const std::vector<Labelled>& values, std::size_t slots, std::size_t piece, const std::string& name)
{
    NPARRank general(false);
    for (const Labelled& v : values)
        general.AddValue(v.value, 1.0, static_cast<double>(v.slot));
    general.CloseTieGroup();
    UnitRankSums sums;
    sums.Reset(slots);
    std::vector<double> x;
    std::vector<int32_t> s;
    for (const Labelled& v : values) {
        x.push_back(v.value);
        s.push_back(v.slot);
    }
    for (std::size_t begin = 0; begin < x.size(); begin += piece)
        sums.Add(x.data() + begin, s.data() + begin, std::min(piece, x.size() - begin));
    sums.Finish();
    EXPECT_EQ(sums.Cases(), values.size()) << name;
    EXPECT_EQ(sums.TieCorrectionSum(), general.GetTieCorrectionSum()) << name << ", piece " << piece;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const auto& groups = general.GetAllGroupStats();
        const auto found = groups.find(static_cast<double>(slot));
        const double expected = found == groups.end() ? 0.0 : found->second.rankSum;
        EXPECT_EQ(sums.RankSum(slot), expected) << name << ", slot " << slot << ", piece " << piece;
    }
}

std::vector<Labelled> Labels(const std::vector<double>& values, std::mt19937& random, int32_t slots)
{
    std::vector<Labelled> labelled;
    for (double v : values)
        labelled.push_back({v, static_cast<int32_t>(random() % static_cast<unsigned>(slots))});
    return labelled;
}

TEST(UnitRankSumsTest, SameSumsAsTheGeneralRanking)
{
    std::mt19937 random(3);
    // Many ties, near ties within and beyond the tolerance, -0 and 0, infinities.
    std::vector<double> tied;
    for (int i = 0; i < 2000; ++i)
        tied.push_back(static_cast<double>(static_cast<int>(random() % 41) - 20) / 8.0);
    for (double special : {-kInf, -kInf, kInf, kInf, kInf, -0.0, 0.0, -0.0, 1.0 + 1e-15, 1.0 + 2e-15, -1.0 - 1e-15,
                           -1.0 + 0.6e-14, 1e300, -1e300})
        tied.push_back(special);
    std::sort(tied.begin(), tied.end());
    // Steps each within the tolerance of the one before but not of the opener, on either sign.
    std::vector<double> drifting;
    for (int i = 0; i < 700; ++i)
        drifting.push_back(-1.0 + 0.6e-14 * (i / 3));
    for (int i = 0; i < 700; ++i)
        drifting.push_back(1.0 + 0.6e-14 * (i / 3));
    // One tie group across many blocks, between distinct values.
    std::vector<double> oneGroup(1500, 2.5);
    oneGroup.insert(oneGroup.begin(), {-3.0, 1.0});
    oneGroup.push_back(7.0);
    std::vector<double> distinct;
    for (int i = 0; i < 1000; ++i)
        distinct.push_back(i * 0.5 - 100.0);

    struct Case {
        const char* name;
        std::vector<Labelled> values;
        std::size_t slots;
    };
    const Case cases[] = {
        {"ties and specials, 5 slots", Labels(tied, random, 5), 5},
        {"ties, 5 slots of which 2 empty", Labels(tied, random, 3), 5},
        {"one slot", Labels(tied, random, 1), 1},
        {"drifting near ties", Labels(drifting, random, 4), 4},
        {"one group across blocks", Labels(oneGroup, random, 2), 2},
        {"distinct", Labels(distinct, random, 3), 3},
        {"one value", {{4.0, 1}}, 2},
        {"no value", {}, 3},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {1, 7, 256, 1000, 5000})
            ExpectSameSums(c.values, c.slots, piece, c.name);
    }
}

}  // namespace
