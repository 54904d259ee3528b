/*
 * Searches step-down for homogeneous runs of samples ordered by location. Start seeds the
 * candidate runs. Each Step puts every candidate through the caller's test: a rejected run drops
 * its top position, and an accepted run is recorded. Finish turns the record into homogeneous
 * subsets and isolated positions. candidatesAt_ lists, for each position, the candidates that
 * cover it.
 */
#include "stattests/StepwiseSearch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "stattests/MissingText.h"

double StepwiseAdjusted(double significance, int64_t subsetSize, int64_t sampleCount)
{
    // Returns the significance unchanged when it is missing, when the run is empty, or when it
    // spans at least all samples but one. For example, p = 0.05, s = 2 and n = 8 give power 4 and
    // 1 - 0.95^4 ≈ 0.185.
    if (IsMissingValue(significance) || subsetSize >= sampleCount - 1 || subsetSize <= 0)
        return significance;
    // 1 - (1 - p)^(n/s), kept accurate for small p.
    const double power = static_cast<double>(sampleCount) / static_cast<double>(subsetSize);
    return -std::expm1(power * std::log1p(-significance));
}

std::vector<OrderedSample> OrderByLocation(std::vector<OrderedSample> samples, const std::vector<double>& tieKey)
{
    std::vector<std::size_t> order(samples.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (samples[a].location != samples[b].location)
            return samples[a].location < samples[b].location;
        // Equal locations fall back to tieKey, which is read only when both indices lie inside it.
        // When it cannot break a tie, stable_sort keeps the input order.
        return a < tieKey.size() && b < tieKey.size() && tieKey[a] < tieKey[b];
    });
    std::vector<OrderedSample> ordered;
    for (std::size_t index : order)
        ordered.push_back(samples[index]);
    return ordered;
}

void StepwiseSearch::Start(std::vector<OrderedSample> ordered, const StepwiseRules& rules)
{
    rules_ = rules;
    ordered_ = std::move(ordered);
    started_ = true;
    candidates_.clear();
    homogeneous_.clear();
    isolated_.clear();
    const auto k = static_cast<int32_t>(ordered_.size());
    // With fewer than three samples there is no candidate, and Start finishes at once. Otherwise
    // the first run leaves out the last sample and each later run goes from v to the end; for
    // example, k = 4 gives [0,2], [1,3] and [2,3].
    if (k >= 3) {
        candidates_.push_back({0, k - 2});
        for (int32_t v = 1; v <= k - 2; ++v)
            candidates_.push_back({v, k - 1});
    }
    IndexCandidates();
    if (candidates_.empty())
        Finish();
}

bool StepwiseSearch::Covered(const SubsetRun& run) const
{
    return std::any_of(homogeneous_.begin(), homogeneous_.end(),
                       [&](const SubsetResult& recorded) { return recorded.run.Contains(run); });
}

void StepwiseSearch::Record(const SubsetRun& run, const ComparisonOutcome& outcome, double adjusted)
{
    // Under either rule, a run that lies inside one already recorded is not listed again.
    if ((rules_.recordContainedOnce || rules_.relatedFieldsVariant) && Covered(run))
        return;
    homogeneous_.push_back({run, outcome, adjusted});
}

void StepwiseSearch::Evaluate(std::size_t index, const SubsetTest& test, double sigLevel,
                              std::vector<bool>& drop)
{
    SubsetRun& run = candidates_[index];
    if (rules_.skipCoveredCandidates && Covered(run)) {
        drop[index] = true;
        return;
    }
    const ComparisonOutcome outcome = test(run, index);
    const double adjusted = StepwiseAdjusted(outcome.significance, run.Size(), rules_.sampleCount);
    const double compared = rules_.rejectOnUnadjusted ? outcome.significance : adjusted;
    // A significance equal to the level counts as homogeneous.
    const bool rejected = sigLevel > compared;
    if (rejected) {
        // A rejected run loses its top position and stays a candidate while it spans two or more.
        // At one position, Step drops it by size; in the related-fields variant that position is
        // recorded here with no outcome.
        --run.last;
        if (!rules_.relatedFieldsVariant || run.Size() > 1)
            return;
        Record(run, ComparisonOutcome{}, MCMV::Missing());
    } else {
        Record(run, outcome, adjusted);
    }
    // Every candidate runs its course: ending the step at a homogeneous run from position 0
    // would leave the later runs untested and report their fields as isolated.
    drop[index] = true;
}

bool StepwiseSearch::Step(const SubsetTest& test, double sigLevel)
{
    std::vector<bool> drop(candidates_.size(), false);
    for (std::size_t index = 0; index < candidates_.size(); ++index)
        Evaluate(index, test, sigLevel, drop);
    std::vector<SubsetRun> kept;
    for (std::size_t index = 0; index < candidates_.size(); ++index) {
        if (!drop[index] && candidates_[index].Size() > 1)
            kept.push_back(candidates_[index]);
    }
    candidates_ = std::move(kept);
    IndexCandidates();
    if (candidates_.empty())
        Finish();
    return Finished();
}

void StepwiseSearch::Finish()
{
    const auto k = static_cast<int32_t>(ordered_.size());
    // A position is isolated when no recorded homogeneous run contains it.
    for (int32_t position = 0; position < k; ++position) {
        if (!Covered({position, position}))
            isolated_.push_back(position);
    }
    if (!rules_.relatedFieldsVariant)
        return;
    for (int32_t position : isolated_)
        homogeneous_.push_back({{position, position}, ComparisonOutcome{}, MCMV::Missing()});
    // Recording skips runs inside earlier ones, so only strictly larger later runs can nest.
    std::vector<SubsetResult> outermost;
    // A run stays only if no strictly larger recorded run contains it. Sorting by first position
    // then lists the outermost runs from left to right, and isolated_ is rebuilt from the single
    // positions among them.
    for (const SubsetResult& subset : homogeneous_) {
        const bool nested = std::any_of(homogeneous_.begin(), homogeneous_.end(), [&](const SubsetResult& other) {
            return other.run.Contains(subset.run) && other.run.Size() > subset.run.Size();
        });
        if (!nested)
            outermost.push_back(subset);
    }
    std::stable_sort(outermost.begin(), outermost.end(),
                     [](const SubsetResult& a, const SubsetResult& b) { return a.run.first < b.run.first; });
    homogeneous_ = std::move(outermost);
    isolated_.clear();
    for (const SubsetResult& subset : homogeneous_) {
        if (subset.run.Size() == 1)
            isolated_.push_back(subset.run.first);
    }
}

std::vector<SubsetResult> StepwiseSearch::TableSubsets() const
{
    std::vector<SubsetResult> subsets = homogeneous_;
    // Outside the related-fields variant, isolated positions are not yet in homogeneous_, so they
    // are appended here as single runs with no outcome.
    if (!rules_.relatedFieldsVariant) {
        for (int32_t position : isolated_)
            subsets.push_back({{position, position}, ComparisonOutcome{}, MCMV::Missing()});
    }
    return subsets;
}

void StepwiseSearch::IndexCandidates()
{
    // Rebuilt from scratch, so it has to follow every change to candidates_.
    candidatesAt_.assign(ordered_.size(), {});
    for (std::size_t index = 0; index < candidates_.size(); ++index) {
        for (int32_t position = candidates_[index].first; position <= candidates_[index].last; ++position)
            candidatesAt_[static_cast<std::size_t>(position)].push_back(index);
    }
}

std::vector<TestMessage> StepwiseSearch::IsolatedWarnings() const
{
    std::vector<TestMessage> warnings;
    for (int32_t position : isolated_) {
        const std::string text = std::to_string(position);
        // The related-fields variant writes the position as a one-position range.
        const std::string group = rules_.relatedFieldsVariant ? text + ";" + text : text;
        warnings.emplace_back(MCStatus::Warning(kIsolatedSampleWarning), kMessageWarning,
                              std::vector<std::string>{}, std::vector<std::pair<std::string, std::string>>{{"group", group}});
    }
    return warnings;
}
