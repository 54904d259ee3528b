/*
 * Turns the requested comparison type into two flags and cancels both, with warnings, when fewer
 * than three samples have data.
 */
#include "stattests/ComparisonRequest.h"

#include "stattests/NPARTest.h"

ComparisonRequest ComparisonRequest::FromType(const std::string& type)
{
    ComparisonRequest request;
    // The comparisons are exact and case-sensitive; "none" or any other text leaves both flags
    // false.
    request.pairwise = type == "pairWise";
    request.stepwise = type == "stepWise";
    return request;
}

bool ComparisonRequest::IsKnownType(const std::string& type)
{
    return type == "none" || type == "pairWise" || type == "stepWise";
}

bool ComparisonRequest::DropUnlessThreeSamples(int64_t samplesWithData, const ComparisonCodes& codes, NPARTest& test)
{
    // Enough samples, or no request at all, returns false without warnings.
    if (samplesWithData >= 3 || !Any())
        return false;
    if (pairwise)
        test.AddMessage(TestMessage(MCStatus::Warning(codes.pairwiseSkipped), kMessageWarning));
    if (stepwise)
        test.AddMessage(TestMessage(MCStatus::Warning(codes.stepwiseSkipped), kMessageWarning));
    // Both flags are cleared after the warnings, so any later check of these flags sees no
    // request.
    pairwise = false;
    stepwise = false;
    return true;
}
