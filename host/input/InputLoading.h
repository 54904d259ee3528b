#pragma once
// Everything the host reads before it loads the library: the data file with its model, and the
// parameter document. All errors here are the user's input errors (InputError, UsageError).

#include <functional>
#include <ostream>
#include <string>

#include "host/cli/CommandLine.h"
#include "host/input/ResolvedData.h"

// How standard input (--data -) is named in messages.
inline constexpr const char* kStandardInputName = "<stdin>";

// Reads the CSV (standard input for "-"), infers the model, applies the model file and the command-line overrides, and
// reads the values of the columns the analysis can need (ColumnChoice.h). Notes about doubtful columns go to `notes`
// (nullptr: dropped). Throws ReadCancelled when `cancelled` says so while reading.
ResolvedData LoadData(const CommandLine& line, std::ostream* notes, const std::function<bool()>& cancelled = {});

// The --params file (checked to be well-formed XML with readable values and fields of `data`),
// or the document the shortcuts describe (their fields checked against `data`).
std::string ParameterText(const CommandLine& line, const ResolvedData& data);
