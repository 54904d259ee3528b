#pragma once
// The host's own explanation of a configuration error, pointing at the option or file and the
// field at fault (the library reports these codes without naming the field).

#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostMessage.h"
#include "host/ResolvedData.h"

std::vector<std::string> FailureHints(const std::vector<HostMessage>& messages, const CommandLine& line, const ResolvedData& data);
