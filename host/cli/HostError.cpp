/*
 * Formats pieces of error texts: a location that leaves out unknown zero parts, the same location
 * as a ": " prefix, and a value in double quotes with quotes and backslashes escaped.
 */
#include "host/cli/HostError.h"

std::string Where(const SourcePosition& position) {
    std::string text = position.file;
    if (position.line != 0) {
        text += ":" + std::to_string(position.line);
        // A column shows only when the line is known: {"a.csv", 0, 5} gives "a.csv".
        if (position.column != 0) text += ":" + std::to_string(position.column);
    }
    return text;
}

std::string FormatPosition(const SourcePosition& position) {
    const std::string text = Where(position);
    return text.empty() ? text : text + ": ";
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}
