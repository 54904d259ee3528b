#pragma once
// The host's own explanation of a library error, pointing at the option, file or field at fault
// where the library's code alone does not say it.

#include <string>
#include <vector>

#include "cfapi/cf_api.h"
#include "host/cli/CommandLine.h"
#include "host/session/HostMessage.h"
#include "host/input/ResolvedData.h"

// `delivered` holds the counts of the records the host prepared (nullptr before preparation).
std::vector<std::string> FailureHints(const std::vector<HostMessage>& messages, const CommandLine& line, const ResolvedData& data,
                                      const CFRecordCounts* delivered);
