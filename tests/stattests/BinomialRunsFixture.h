// Shared pieces of the binomial, proportion-interval and runs unit tests: descriptive results
// given directly, a driver that runs one test through a pass, and look-ups in its result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCMV.h"
#include "algcore/MCSettings.h"
#include "data/UnivariateResults.h"
#include "stattests/NPARTest.h"

namespace groups_fixture {

// The descriptive results of field 0 (and nothing else): category counts, or the continuous
// summaries the tests read.
class GivenResults : public UnivariateResults {
public:
    GivenResults() : UnivariateResults(nullptr) {}

    CategoryCounts counts;
    bool categorical = false;
    double minimum = MCMV::Missing();
    double maximum = MCMV::Missing();
    double mean = MCMV::Missing();
    double median = MCMV::Missing();

    bool GetCategoryCounts(int32_t field, CategoryCounts& out) const override {
        if (field != 0 || !categorical) return false;
        out = counts;
        return true;
    }
    int32_t GetCategoryCount(int32_t field) const override {
        return field == 0 && categorical ? static_cast<int32_t>(counts.size()) : -1;
    }
    double GetMinimum(int32_t field) const override { return Continuous(field, minimum); }
    double GetMaximum(int32_t field) const override { return Continuous(field, maximum); }
    double GetMean(int32_t field) const override { return Continuous(field, mean); }
    double GetMedian(int32_t field) const override { return Continuous(field, median); }

private:
    double Continuous(int32_t field, double value) const {
        return field == 0 && !categorical ? value : MCMV::Missing();
    }
};

// Rows of (value) or (value, weight); the weight sits in field 1.
using Rows = std::vector<std::vector<double>>;

inline std::vector<std::vector<double>> Column(const std::vector<double>& values) {
    Rows rows;
    for (double value : values) rows.push_back({value});
    return rows;
}

// Initialize, one pass over the rows, EndPass, as the worker drives a test. Returns the first
// error status, or the last status.
inline MCStatus RunPass(NPARTest& test, UnivariateResults* results, const Rows& rows) {
    test.SetUnivariateResults(results);
    MCStatus status = test.Initialize();
    if (status.IsError()) return status;
    for (const auto& row : rows) {
        Record record(row.data(), row.size());
        status = test.ProcessRecord(&record);
        if (status.IsError()) return status;
    }
    return test.EndPass();
}

// The child element whose "name" attribute is `name`, null when none.
inline const XMLElement* Named(const XMLElement& parent, const std::string& name) {
    for (const auto& child : parent.GetChildren()) {
        const std::string* attribute = child->GetAttribute("name");
        if (attribute != nullptr && *attribute == name) return child.get();
    }
    return nullptr;
}

// The "value" of the Attribute child `name` of the table `table`; "<absent>" when missing.
inline std::string Value(const XMLElement& parent, const std::string& table, const std::string& name) {
    const XMLElement* holder = Named(parent, table);
    const XMLElement* attribute = holder != nullptr ? Named(*holder, name) : nullptr;
    return attribute != nullptr ? *attribute->GetAttribute("value") : "<absent>";
}

// The "name" attributes of the element's children, in order.
inline std::vector<std::string> ChildNames(const XMLElement& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.GetChildren()) {
        const std::string* attribute = child->GetAttribute("name");
        names.push_back(attribute != nullptr ? *attribute : child->GetTag());
    }
    return names;
}

// The codes of the messages a test raised, in order.
inline std::vector<int32_t> Codes(const NPARTest& test) {
    std::vector<int32_t> codes;
    for (const auto& message : test.GetMessages()) codes.push_back(message.status.GetErrorCode());
    return codes;
}

}  // namespace groups_fixture
