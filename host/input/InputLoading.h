#pragma once
// Everything the host reads before it loads the library: the data file with its model, and the
// parameter document. All errors here are the user's input errors (InputError, UsageError).

#include <ostream>
#include <string>

#include "host/cli/CommandLine.h"
#include "host/input/ResolvedData.h"

// How standard input (--data -) is named in messages.
inline constexpr const char* kStandardInputName = "<stdin>";

// Reads the CSV (standard input for "-"), infers the model, applies the model file and the command-line overrides, and
// reads the values. Notes about doubtful columns go to `notes` (nullptr: dropped).
ResolvedData LoadData(const CommandLine& line, std::ostream* notes);

// The --params file (checked to be well-formed XML with readable values and fields of `data`),
// or the document the shortcuts describe (their fields checked against `data`).
std::string ParameterText(const CommandLine& line, const ResolvedData& data);
