#pragma once
// The npar command line: the command, the input files and the analysis, read from argv.

#include <string>
#include <vector>

#include "host/cli/FieldOverrides.h"
#include "host/cli/ParamShortcuts.h"
#include "host/present/Multiplicity.h"
#include "host/input/CsvTable.h"

enum class Command { Run, Plan, Report, Info, Help, Version, ManPage, Completion };

struct CommandLine {
    Command command = Command::Help;
    Command helpTopic = Command::Help;  // with Command::Help: the command whose help is asked for
    std::string data;  // "-": standard input
    CsvFormat csv;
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

// Every option the commands take (test options included), for the completion script.
std::vector<std::string> OptionNames();

// Throws UsageError for an unknown command or option, a missing or repeated value, a required
// option left out, or --params combined with analysis options.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The help of one command (run, plan, info), or of the whole program for Command::Help.
std::string HelpText(Command topic = Command::Help);

// The help text as a man page (roff), and a bash completion script for the commands and options:
// both are made from what --help shows, so they cannot drift apart.
std::string ManPage();
std::string BashCompletion();

// Process exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitAnalysisFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;
