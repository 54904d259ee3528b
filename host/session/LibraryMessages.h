#pragma once
// The library's message document (<Messages><Message type code><Argument/>...) and the lines the
// host prints for it.

#include <string>
#include <string_view>
#include <vector>

#include "host/session/HostMessage.h"

// Throws LibraryError when the text is not a message document.
std::vector<HostMessage> ParseMessages(std::string_view xml);

// "error 220011: <text>", "warning 220021: <text>" (other types: "message <code>: <text>").
std::string MessageLine(const HostMessage& message);

bool HasError(const std::vector<HostMessage>& messages);
