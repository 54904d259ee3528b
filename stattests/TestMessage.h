// One error, warning or note raised by a test. The host holds the texts; a message carries only
// its code, its kind and the values substituted into the text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "algcore/MCStatus.h"

enum TestMessageKind : int32_t {
    kMessageError = 0,
    kMessageWarning = 1,
    kMessageNote = 2,
};

struct TestMessage {
    MCStatus status;
    int32_t kind = kMessageError;
    std::vector<std::string> params;
    std::vector<std::pair<std::string, std::string>> namedParams;

    TestMessage() = default;
    TestMessage(MCStatus status_, int32_t kind_, std::vector<std::string> params_ = {},
                std::vector<std::pair<std::string, std::string>> namedParams_ = {})
        : status(status_), kind(kind_), params(std::move(params_)), namedParams(std::move(namedParams_)) {}

    // Messages are de-duplicated on all four parts.
    bool operator==(const TestMessage&) const = default;
};
