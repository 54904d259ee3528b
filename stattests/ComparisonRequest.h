// Which follow-up comparisons a k-sample test was asked for, and their cancellation when the
// overall test leaves fewer than three samples with data.
#pragma once

#include <cstdint>
#include <string>

class NPARTest;

// Each test's warning codes for a request it had to drop.
struct ComparisonCodes {
    int32_t pairwiseSkipped;
    int32_t stepwiseSkipped;
};

struct ComparisonRequest {
    bool pairwise = false;
    bool stepwise = false;

    // The "typeOfMultipleComparison" value: "pairWise" or "stepWise"; anything else asks neither.
    static ComparisonRequest FromType(const std::string& type);
    // Whether `type` is one of the accepted values ("none", "pairWise", "stepWise").
    static bool IsKnownType(const std::string& type);

    bool Any() const { return pairwise || stepwise; }
    // With fewer than three samples with data, drops both requests, each with its warning (kind
    // 1) on `test`. True when something was dropped.
    bool DropUnlessThreeSamples(int64_t samplesWithData, const ComparisonCodes& codes, NPARTest& test);
};
