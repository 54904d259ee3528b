#pragma once
// One message the library reported, as read from its message document.

#include <string>
#include <vector>

struct HostMessage {
    int type = 0;  // 2 warning, 3 error
    int code = 0;
    std::vector<std::string> args;
};

inline constexpr int kMessageWarning = 2;
inline constexpr int kMessageError = 3;
