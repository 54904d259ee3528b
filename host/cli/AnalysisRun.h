#pragma once
// The run and plan commands: load the data, drive one component through configuration,
// execution requirements, execution and messages, then store and summarise the result (run) or
// show the translated plan (plan).

#include <ostream>

#include "host/session/CancelWatcher.h"
#include "host/cli/CommandLine.h"

// Returns the exit code. Throws InputError, UsageError and LibraryError for the caller to print.
int RunAnalysis(const CommandLine& line, bool planOnly, CancelWatcher& watcher, std::ostream& out, std::ostream& err);
