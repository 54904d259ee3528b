/*
 * Counts J in one pass over values in ascending order, then turns J into a z. JonckheereCount
 * gathers tied values into a block of per-position counts. Closing a block adds its contribution
 * to J and moves its counts into below_. Finish must follow the last Add before J is read, and
 * JonckheereOutcome then combines J with the group sizes and tie terms.
 */
#include "stattests/JonckheereStatistic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "stattests/TieRule.h"

JonckheereCount::JonckheereCount(std::vector<int64_t> positionOfSlot, std::size_t groupCount)
    : positionOfSlot_(std::move(positionOfSlot)), below_(groupCount, 0.0), block_(groupCount, 0.0)
{
}

void JonckheereCount::Add(double value, int64_t weight, int64_t slot)
{
    const int64_t position = positionOfSlot_[static_cast<std::size_t>(slot)];
    // Records of groups outside the order are dropped without closing the open block.
    if (position < 0)
        return;
    // The comparison is with the block's first value, not with the previous one. A run of values
    // therefore stays one block only while each value ties that opener.
    if (open_ && !tie_rule::Ties(opener_, value))
        CloseBlock();
    if (!open_) {
        open_ = true;
        opener_ = value;
    }
    block_[static_cast<std::size_t>(position)] += static_cast<double>(weight);
}

void JonckheereCount::CloseBlock()
{
    double earlierBelow = 0.0;
    double earlierBlock = 0.0;
    for (std::size_t p = 0; p < block_.size(); ++p) {
        // For example, with below_ = {2, 0} and block_ = {1, 1}: p = 0 adds 0, and p = 1 adds 1 *
        // (2 + 0.5 * 1) = 2.5.
        j_ += block_[p] * (earlierBelow + 0.5 * earlierBlock);
        earlierBelow += below_[p];
        earlierBlock += block_[p];
        below_[p] += block_[p];
        block_[p] = 0.0;
    }
    open_ = false;
}

void JonckheereCount::Finish()
{
    if (open_)
        CloseBlock();
}

ComparisonOutcome JonckheereOutcome(double j, const std::vector<double>& sizes, const TieTerms& ties)
{
    double n = 0.0;
    double squares = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    for (double size : sizes) {
        n += size;
        squares += size * size;
        a1 += size * (size - 1.0);
        a2 += size * (size - 1.0) * (size - 2.0);
        a3 += size * (size - 1.0) * (2.0 * size + 5.0);
    }
    double variance = 0.0;
    // The tie-corrected formula divides by n (n - 1) (n - 2), so it is used only from n = 3.
    if (n >= 3.0) {
        variance = ((2.0 * n + 5.0) * (n - 1.0) * n - a3 - 2.0 * ties.t2 - 5.0 * ties.t1) / 72.0 +
                   a2 * (ties.t2 - 2.0 * ties.t1) / (36.0 * n * (n - 1.0) * (n - 2.0)) +
                   a1 * ties.t1 / (8.0 * n * (n - 1.0));
    } else if (sizes.size() >= 2) {
        const double m = sizes[0] + sizes[1];
        // The m > 1 guard keeps (m - 1) m off zero.
        variance = m > 1.0 ? (m * m * m - m - ties.t1 - ties.t2) / 12.0 * sizes[0] * sizes[1] / ((m - 1.0) * m) : 0.0;
    }
    ComparisonOutcome outcome;
    outcome.statistic = j;
    outcome.standardError = std::sqrt(std::max(0.0, variance));
    // For example, sizes 2 and 3 give a mean of (25 - 13) / 4 = 3.
    const double mean = (n * n - squares) / 4.0;
    outcome.standardized = outcome.standardError != 0.0 ? (j - mean) / outcome.standardError : 0.0;
    return outcome;
}
