#pragma once
// The npar command line: the command, the input files and the analysis, read from argv.

#include <string>
#include <vector>

#include "host/cli/FieldOverrides.h"
#include "host/cli/ParamShortcuts.h"
#include "host/present/Multiplicity.h"

enum class Command { Run, Plan, Report, Info, Help, Version };

struct CommandLine {
    Command command = Command::Help;
    std::string data;
    std::string params;
    std::string model;
    std::string out = "npar-out";
    std::string library;  // empty: libnpar.so beside the executable
    bool quiet = false;
    bool verbose = false;         // also the notes that only say all is well
    std::string report;           // --report FILE.html
    std::string storedRun;        // npar report DIR: the output folder of an earlier run
    std::string commandText;      // the command line as given, for the report's header
    std::string results;          // --results FILE.csv|FILE.json, or "-" for standard output
    std::string format;           // csv or json: the format of --results
    Adjustment adjust = Adjustment::None;
    FieldOverrides overrides;
    AnalysisRequest request;
    std::vector<std::string> shortcuts;  // the analysis options given, for error texts
};

// Throws UsageError for an unknown command or option, a missing or repeated value, a required
// option left out, or --params combined with analysis options.
CommandLine ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();

// Process exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitAnalysisFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;
