/*
 * Turns significance numbers, column codes and test decisions into the words the summary and
 * report print.
 */
#include "host/present/SignificanceText.h"

#include <cstdio>
#include <map>

std::string FormatSignificance(double value) {
    char buffer[32];
    // Zero and values of 0.001 and up get four decimals, anything else three significant digits:
    // 0.5 gives "0.5000", 0.0004567 gives "0.000457".
    std::snprintf(buffer, sizeof buffer, value >= 0.001 || value == 0 ? "%.4f" : "%.3g", value);
    return buffer;
}

std::string FormatSignificance(const Number& number) {
    return (number.lowerBound ? ">" : "") + FormatSignificance(number.value);
}

std::string SignificanceColumnTitle(const std::string& column) {
    static const std::map<std::string, std::string> titles = {
        {"exact_2", "exact, 2-sided"},          {"exact_1", "exact, 1-sided"},
        {"asymptotic_2", "asymptotic, 2-sided"}, {"asymptotic_1", "asymptotic, 1-sided"},
        {"fisher_exact", "Fisher's exact"},      {"monte_carlo", "Monte Carlo"}};
    const auto found = titles.find(column);
    // An unknown column code is shown as it stands.
    return found == titles.end() ? column : found->second;
}

std::string DecisionWords(const TestFacts& test) {
    if (test.decision == "reject") return "Reject the null hypothesis.";
    if (test.decision == "retain") return "Retain the null hypothesis.";
    if (test.decision == "none") return "No decision: " + test.reason + ".";
    // Any decision other than reject, retain or none lands here; an empty reason ends the sentence
    // with a plain full stop.
    return "The test could not run" + (test.reason.empty() ? std::string(".") : ": " + test.reason);
}
