/*
 * Runs one npar invocation. The parsed command line picks a command, which writes to the given out
 * stream and returns an exit code, and HostMain turns any exception into a message on err and an
 * exit code. Usage and input errors give kExitUsage, and only usage errors add the hint to --help.
 * Library errors, running out of memory and any other std::exception give kExitAnalysisFailed. Run
 * and Plan share RunAnalysis, which differs between them only in its plan flag, and a
 * CancelWatcher lives for the length of that call.
 */
#include "host/cli/HostMain.h"

#include <new>

#include "host/cli/AnalysisRun.h"
#include "host/session/CancelWatcher.h"
#include "host/cli/CommandLine.h"
#include "host/cli/HostError.h"
#include "host/cli/ResultFiles.h"
#include "host/session/LibraryApi.h"
#include "host/session/ModuleInformation.h"

namespace {

int ShowInfo(const CommandLine& line, std::ostream& out) {
    // An empty --library falls back to DefaultLibraryPath(), and the path the loaded library
    // reports is printed last.
    const LibraryApi library(line.library.empty() ? DefaultLibraryPath() : line.library);
    const ModuleInformation info = ReadModuleInformation(library.Exports());
    out << "name:      " << info.name << '\n'
        << "provider:  " << info.provider << '\n'
        << "version:   " << info.version << '\n'
        << "copyright: " << info.copyright << '\n'
        << "library:   " << library.Path() << '\n';
    return kExitSuccess;
}

int RunCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.command) {
        case Command::Help: out << HelpText(line.helpTopic); return kExitSuccess;
        case Command::Version: out << "npar " << NPAR_VERSION << '\n'; return kExitSuccess;
        case Command::ManPage: out << ManPage(); return kExitSuccess;
        case Command::Completion: out << BashCompletion(); return kExitSuccess;
        case Command::Info: return ShowInfo(line, out);
        case Command::Report:
            WriteStoredReport(line.storedRun, line.report);
            out << "Report: " << line.report << '\n';
            return kExitSuccess;
        case Command::Run:
        case Command::Plan: {
            CancelWatcher watcher;
            // The watcher is created here, so it exists only while an analysis runs and not for
            // the other commands.
            return RunAnalysis(line, line.command == Command::Plan, watcher, out, err);
        }
    }
    // Every case above returns, so this is reached only when line.command matches none of them.
    return kExitUsage;
}

}  // namespace

int HostMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        return RunCommand(ParseCommandLine(argc, argv), out, err);
    } catch (const UsageError& error) {
        // Only usage errors get the --help hint, because the input error below already names what
        // is wrong in the input.
        err << "npar: " << error.what() << "\nTry 'npar --help' for more information.\n";
        return kExitUsage;
    } catch (const InputError& error) {
        err << "npar: " << error.what() << '\n';
        return kExitUsage;
    } catch (const LibraryError& error) {
        err << "npar: " << error.what() << "\nnpar: the analysis failed; nothing was written\n";
        return kExitAnalysisFailed;
    } catch (const std::bad_alloc&) {
        err << "npar: out of memory\n";
        return kExitAnalysisFailed;
    } catch (const std::exception& error) {
        err << "npar: internal error: " << error.what() << '\n';
        return kExitAnalysisFailed;
    }
}
