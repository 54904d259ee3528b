/*
 * These tests check AdjustSignificances against p.adjust values for four adjustments. A missing
 * significance stays missing and is left out of the count. They also cover ties, an empty list,
 * and the round trip between AdjustmentNamed and AdjustmentWord.
 */
#include "host/present/Multiplicity.h"

#include <gtest/gtest.h>

namespace {

// Expected values from R: p.adjust(c(0.01, 0.04, 0.03, 0.005, NA, 0.5), method).
TEST(Multiplicity, AdjustsAsRsPAdjust) {
    // Five values are present, so Bonferroni multiplies by 5. For example, 0.04 becomes 0.2, and
    // 0.5 × 5 is capped at 1.
    const std::vector<std::optional<double>> raw = {0.01, 0.04, 0.03, 0.005, std::nullopt, 0.5};
    const struct {
        Adjustment method;
        std::vector<double> expected;
    } cases[] = {
        {Adjustment::Holm, {0.04, 0.09, 0.09, 0.025, 0, 0.5}},
        {Adjustment::BenjaminiHochberg, {0.025, 0.05, 0.05, 0.025, 0, 0.5}},
        {Adjustment::Bonferroni, {0.05, 0.2, 0.15, 0.025, 0, 1}},
        {Adjustment::None, {0.01, 0.04, 0.03, 0.005, 0, 0.5}},
    };
    for (const auto& item : cases) {
        const auto adjusted = AdjustSignificances(raw, item.method);
        ASSERT_EQ(adjusted.size(), raw.size());
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // a missing significance stays missing and is not counted among the tests
            ASSERT_EQ(adjusted[k].has_value(), raw[k].has_value()) << AdjustmentWord(item.method) << " " << k;
            if (adjusted[k]) {
                EXPECT_NEAR(*adjusted[k], item.expected[k], 1e-12) << AdjustmentWord(item.method) << " " << k;
            }
        }
    }
}

TEST(Multiplicity, TiesAndEmptyListsAndNames) {
    // With three equal values Holm multiplies the first by 3, giving 0.06. The next give 0.04 and
    // 0.02, but the running maximum keeps both at 0.06.
    const auto holm = AdjustSignificances({0.02, 0.02, 0.02}, Adjustment::Holm);
    for (const auto& value : holm) EXPECT_DOUBLE_EQ(*value, 0.06);
    EXPECT_TRUE(AdjustSignificances({}, Adjustment::BenjaminiHochberg).empty());
    for (const char* word : {"none", "holm", "bh", "bonferroni"}) {
        const auto method = AdjustmentNamed(word);
        ASSERT_TRUE(method) << word;
        EXPECT_EQ(AdjustmentWord(*method), word);
    }
    // Names are matched exactly and only in lower case, so "BH" and the alias "fdr" are unknown.
    EXPECT_FALSE(AdjustmentNamed("BH"));
    EXPECT_FALSE(AdjustmentNamed("fdr"));
}

}  // namespace
