// A message code with a warning flag: 0 is OK, a non-zero code without the flag an error.
#pragma once

#include <cstdint>

class MCStatus {
public:
    MCStatus() = default;
    explicit MCStatus(int32_t code, bool warning = false) : code_(code), warning_(warning) {}

    static MCStatus Error(int32_t code) { return MCStatus(code, false); }
    static MCStatus Warning(int32_t code) { return MCStatus(code, true); }

    bool IsOK() const { return code_ == 0; }
    bool IsError() const { return code_ != 0 && !warning_; }
    bool IsWarning() const { return code_ != 0 && warning_; }
    int32_t GetErrorCode() const { return code_; }

    bool operator==(const MCStatus&) const = default;

private:
    int32_t code_ = 0;
    bool warning_ = false;
};
