#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

// Test names may hold only letters, digits and '_'. Every other run of characters folds to one
// '_', long descriptions are cut, and the case's position keeps apart descriptions that fold alike.
inline std::string CaseName(std::string_view description, std::size_t index) {
    constexpr std::size_t kLongest = 60;
    std::string name;
    for (unsigned char c : description) {
        if (name.size() >= kLongest) break;
        if (std::isalnum(c)) name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    if (!name.empty() && name.back() != '_') name += '_';
    return name + std::to_string(index);
}

// Names each case after what its PrintTo says of it, so the test log and the ctest names read as
// the cases' descriptions rather than as indices or byte dumps.
struct ReadableCaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseName(testing::PrintToString(info.param), info.index);
    }
};
