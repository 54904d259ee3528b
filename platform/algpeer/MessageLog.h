// The messages a component collected for its host: codes and arguments only, texts are the
// host's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace algpeer {

inline constexpr int32_t kMessageWarning = 2;
inline constexpr int32_t kMessageError = 3;

struct PeerMessage {
    int32_t type;
    int32_t code;
    std::vector<std::string> args;
};

class MessageLog {
public:
    void Add(int32_t type, int32_t code, std::vector<std::string> args) {
        messages_.push_back({type, code, std::move(args)});
    }
    const std::vector<PeerMessage>& Messages() const { return messages_; }
    // <Messages><Message type=".." code=".."><Argument>..</Argument></Message>...</Messages>
    std::string ToXML() const;

private:
    std::vector<PeerMessage> messages_;
};

}  // namespace algpeer
