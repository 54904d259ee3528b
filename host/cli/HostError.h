#pragma once
// Errors the host reports to the user. An InputError points at what is wrong in the user's input
// (a file position, a field, an option); a UsageError means the command line itself is wrong.

#include <cstdint>
#include <stdexcept>
#include <string>

// Where in an input file a problem is; zero members are unknown and left out of the text.
struct SourcePosition {
    std::string file;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};

// "file:line:column" with the unknown parts left out ("" when nothing is known).
std::string Where(const SourcePosition& position);
// Where(position) followed by ": ", or "" when nothing is known: the prefix of an error text.
std::string FormatPosition(const SourcePosition& position);

class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
    InputError(const SourcePosition& position, const std::string& message)
        : std::runtime_error(FormatPosition(position) + message) {}
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Quotes a value for an error text, so that empty or space-padded values stay visible.
std::string Quoted(const std::string& text);

// The library broke the host interface (an unreadable document, a field it never saw): not the
// user's fault, but reported as clearly.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
