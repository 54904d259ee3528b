#pragma once
// Shared steps of the k-sample cross-checks: one test entry run through `npar` on an example's
// test field and grouping field, the R lines that read the same records, and the group values
// behind the codes of a result table.

#include <string>
#include <vector>

#include "CrossCheck.h"

namespace crosscheck {

struct KSampleCase {
    const char* name;
    const char* data;
    const char* field;
    const char* group;
    const char* weight;  // "" for none
};

// Runs `entry` (a test entry's XML, e.g. <settings name="IKMedian">...</settings>) on the case and
// returns the one result of `algorithm`, failing the test (null) when there is none or it failed.
const AlgorithmResult* RunKSample(const KSampleCase& item, const std::string& entry, const std::string& algorithm,
                                  NparRun& run);

// R lines leaving the analysed records in x (values) and g (group values as text), with records
// repeated by their weight, and out() printing numbers at full precision.
std::string KSampleRData(const KSampleCase& item);

// c('a', 'b', ...)
std::string RStrings(const std::vector<std::string>& values);

// The values of the grouping field behind category codes of a result table.
std::vector<std::string> GroupValues(const NparRun& run, const AlgorithmResult& result,
                                     const std::vector<std::string>& codes);

}  // namespace crosscheck
