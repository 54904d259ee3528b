/*
 * Maps each adjustment method to its command-line word and its title through one table, and
 * adjusts a run's significances for the number of tests. AdjustSignificances sorts the positions
 * of the present values by raw value. Bonferroni then scales each value, Holm carries a running
 * maximum upward through that order, and Benjamini-Hochberg carries a running minimum downward.
 * Every result is written back at its original position.
 */
#include "host/present/Multiplicity.h"

#include <algorithm>

namespace {

struct MethodName {
    Adjustment method;
    const char* word;
    const char* title;
};

constexpr MethodName kMethods[] = {{Adjustment::None, "none", "none"},
                                   {Adjustment::Holm, "holm", "Holm"},
                                   {Adjustment::BenjaminiHochberg, "bh", "Benjamini-Hochberg"},
                                   {Adjustment::Bonferroni, "bonferroni", "Bonferroni"}};

const MethodName& Named(Adjustment method) {
    for (const auto& entry : kMethods)
        if (entry.method == method) return entry;
    // A method missing from the table falls back to the first entry, so its words are "none".
    return kMethods[0];
}

}  // namespace

std::optional<Adjustment> AdjustmentNamed(const std::string& word) {
    for (const auto& entry : kMethods)
        if (word == entry.word) return entry.method;
    return std::nullopt;
}

std::string AdjustmentWord(Adjustment method) { return Named(method).word; }
std::string AdjustmentTitle(Adjustment method) { return Named(method).title; }

std::vector<std::optional<double>> AdjustSignificances(const std::vector<std::optional<double>>& raw, Adjustment method) {
    std::vector<std::optional<double>> adjusted = raw;
    if (method == Adjustment::None) return adjusted;
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < raw.size(); ++k)
        if (raw[k]) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&raw](std::size_t a, std::size_t b) { return *raw[a] < *raw[b]; });
    // m counts only present values, so a missing significance neither gets adjusted nor raises the
    // others.
    const double m = static_cast<double>(order.size());
    if (method == Adjustment::Bonferroni) {
        for (std::size_t k : order) adjusted[k] = std::min(1.0, m * *raw[k]);
    } else if (method == Adjustment::Holm) {
        double running = 0;  // step-down: never smaller than the adjusted value before it
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Example: sorted raw values 0.01, 0.03, 0.04 with m=3 give 3*0.01=0.03, then
            // max(0.03, 2*0.03=0.06)=0.06, then max(0.06, 1*0.04=0.04)=0.06.
            running = std::max(running, std::min(1.0, (m - static_cast<double>(i)) * *raw[order[i]]));
            adjusted[order[i]] = running;
        }
    } else {
        // Starting at 1 caps every result at 1, so no separate min(1.0, …) is needed.
        double running = 1;  // step-up: never larger than the adjusted value after it
        for (std::size_t i = order.size(); i-- > 0;) {
            // Example: the same values walked from the end give 3/3*0.04=0.04, then min(0.04,
            // 3/2*0.03=0.045)=0.04, then min(0.04, 3/1*0.01=0.03)=0.03.
            running = std::min(running, m / static_cast<double>(i + 1) * *raw[order[i]]);
            adjusted[order[i]] = running;
        }
    }
    return adjusted;
}
