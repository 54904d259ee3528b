#pragma once
// Dates and times in ISO 8601 text, as numbers: a date as days since 1970-01-01, a time as
// seconds since midnight, a timestamp as seconds since 1970-01-01 00:00:00 (no time zones; a
// trailing Z is accepted). Spaces and tabs around the text are allowed.

#include <string_view>

bool ParseDate(std::string_view text, double& days);             // 2024-03-01
bool ParseTime(std::string_view text, double& seconds);          // 13:45, 13:45:30, 13:45:30.25
bool ParseTimestamp(std::string_view text, double& seconds);     // date, then T or a space, then time
