/*
 * Holds the differences for one signed-rank test. Add keeps the plain list until some weight is
 * not one, Test ranks whichever list is live, and Clear then releases both lists' memory for the
 * next pass.
 */
#include "stattests/SignedDifferences.h"

void SignedDifferences::Add(double difference, double weight)
{
    if (allUnits_ && weight == 1.0) {
        units_.push_back(difference);
        return;
    }
    if (allUnits_) {
        weighted_.reserve(units_.size() + 1);
        for (double d : units_)
            weighted_.emplace_back(d, 1.0);
        // Swapping with an empty vector gives back the capacity, which clear() would keep.
        std::vector<double>().swap(units_);
        allUnits_ = false;
    }
    weighted_.emplace_back(difference, weight);
}

void SignedDifferences::Clear()
{
    std::vector<double>().swap(units_);
    std::vector<std::pair<double, double>>().swap(weighted_);
    allUnits_ = true;
}

SignedRankResult SignedDifferences::Test(double n, NPARRank& ranker)
{
    const SignedRankResult result =
        allUnits_ ? SignedRankTestOfUnits(units_, n, ranker) : SignedRankTest(weighted_, n, ranker);
    Clear();
    return result;
}
