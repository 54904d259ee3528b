/*
 * Runs one analysis from the command line through to written outputs, or to a printed plan.
 * AnalysisRunner::Run loads the data and builds the parameters. It then loads the library and
 * configures a session, prepares records from the session's execution requirements, and executes
 * with a cancel action armed. Afterwards it either shows the plan or finishes: it commits the
 * result document, then prints the summary, notices, tidy results, and the run record and report.
 * Cancellation is checked between steps; once the document is committed, a signal writes a notice
 * and exits the process. Failures print library messages, host problems and hints, and return
 * kExitAnalysisFailed.
 */
#include "host/cli/AnalysisRun.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "host/session/AtomicFile.h"
#include "host/session/ComponentSession.h"
#include "host/session/DataModelXml.h"
#include "host/present/ConditionTexts.h"
#include "host/session/DeliveryPlan.h"
#include "host/present/FailureHints.h"
#include "host/session/HostContext.h"
#include "host/cli/HostError.h"
#include "host/input/InputLoading.h"
#include "host/session/LibraryApi.h"
#include "host/session/LibraryMessages.h"
#include "host/present/PlanPrinter.h"
#include "host/session/PreparedRecords.h"
#include "host/session/ProgressReporter.h"
#include "host/cli/ResultFiles.h"
#include "host/present/Summary.h"
#include "host/session/ModuleInformation.h"
#include "host/present/UnreportedTests.h"

namespace {

// An execution over no records ends with this code once the plan exists.
constexpr int kNoRecordRead = 240037;

class AnalysisRunner {
public:
    AnalysisRunner(const CommandLine& line, bool planOnly, CancelWatcher& watcher, std::ostream& out, std::ostream& err)
        : line_(line), planOnly_(planOnly), watcher_(watcher), out_(out), err_(err) {}

    // Each early return maps to an exit code. Cancellation is checked while reading, after
    // building the parameters, around BeginExecution and after execution, but not during library
    // loading or configuration.
    int Run() {
        try {
            // Notes go to err_ unless quiet; the lambda lets reading stop early by throwing
            // ReadCancelled.
            data_ = LoadData(line_, line_.quiet ? nullptr : &err_, [this] { return watcher_.Cancelled(); });
        } catch (const ReadCancelled&) {
            return Cancelled();
        }
        const std::string parameters = ParameterText(line_, data_);
        if (watcher_.Cancelled()) return Cancelled();
        LibraryApi library(line_.library.empty() ? DefaultLibraryPath() : line_.library);
        // A failed version read leaves libraryVersion_ empty rather than failing the run.
        libraryVersion_ = LibraryVersion(library);
        HostContext context(parameters, DataModelXml(DescribeInputModel(data_)));
        ComponentSession session(library.Exports(), context.Context());
        const CallOutcome configured = session.Configure();
        // A configuration failure returns before Prepare, so prepared_ is still false and no
        // delivered totals reach the hints.
        if (!configured.Ok()) return Failed(session, context, configured);
        Prepare(session, context);
        const CallOutcome executed = Execute(session);
        if (watcher_.Cancelled()) return Cancelled();
        // Messages are fetched only after the cancel check, so a cancelled run prints nothing from
        // the library.
        std::vector<HostMessage> messages = session.Messages();
        return planOnly_ ? ShowPlan(session, context, executed, messages) : Finish(session, context, executed, messages);
    }

private:
    const CommandLine& line_;
    bool planOnly_;
    CancelWatcher& watcher_;
    std::ostream& out_;
    std::ostream& err_;
    // Prepare calls ReleaseValues on this after taking records, so later readers such as
    // FailureHints get only what that call leaves.
    ResolvedData data_;
    DeliveryPlan plan_;
    PreparedRecords records_;
    // True only when real records were taken; this is what tells Failed that records_.totals
    // describes a delivery.
    bool prepared_ = false;
    std::string libraryVersion_;

    static std::string LibraryVersion(const LibraryApi& library) {
        try {
            return ReadModuleInformation(library.Exports()).version;
        } catch (const LibraryError&) {
            return "";  // the report then leaves the version out
        }
    }

    // Messages are stored as their printed lines, in the order the library reported them.
    RunRecord Record(const std::string& plan, const std::vector<HostMessage>& messages) const {
        RunRecord record{line_.data, line_.commandText, CurrentDate(), NPAR_VERSION, libraryVersion_, plan, line_.adjust, {}};
        for (const HostMessage& message : messages) record.messages.push_back(MessageLine(message));
        return record;
    }

    // Must follow a successful Configure, because the delivery plan comes from the session's
    // execution requirements. A plan-only run hands the library an empty record set built from the
    // same plan.
    void Prepare(ComponentSession& session, HostContext& context) {
        const ExecutionRequirements requirements = ParseExecutionRequirements(session.ExecutionRequirements());
        plan_ = BuildDeliveryPlan(data_, requirements);
        records_ = planOnly_ ? NoRecords(plan_) : TakeRecords(data_, plan_);
        // Values are released only after TakeRecords has used them; swapping these lines would
        // leave it nothing to read.
        data_.ReleaseValues();
        prepared_ = !planOnly_;
        // The iterator reads records_, a member of the runner, which outlives the context and
        // session in Run.
        context.SetRecords(std::make_unique<RecordIterator>(records_, DataModelXml(plan_.model)));
    }

    // The cancel action is armed only around BeginExecution and disarmed before returning, so a
    // later signal does not call into the session. If cancellation came first, the preset outcome
    // is returned without calling the library, and Run's next check turns this into Cancelled.
    CallOutcome Execute(ComponentSession& session) {
        ProgressReporter progress(!planOnly_ && ProgressWanted(line_.quiet), stderr);
        watcher_.Arm([&session] { session.Cancel(); });
        CallOutcome outcome{"cf_component_beginExecution", 1, 1};
        if (!watcher_.Cancelled()) outcome = session.BeginExecution(progress.Progress());
        watcher_.Disarm();
        return outcome;
    }

    int Cancelled() {
        err_ << "npar: cancelled; nothing was written\n";
        return kExitCancelled;
    }

    int Interrupted(const std::string& stored) {
        // Drops the leading newline that StopAfterStoring keeps; here nothing has been printed on
        // the current line yet.
        err_ << stored.substr(1);
        return kExitCancelled;
    }

    // Runs on the signal watcher's thread while the summary may be printing: write and leave.
    static void StopAfterStoring(const std::string& stored) {
        // Uses only write and _exit, which are safe to call from a signal context. Streams or exit
        // would share buffers with the printing thread and run destructors.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, stored.data(), stored.size());
        ::_exit(kExitCancelled);
    }

    void PrintMessages(const std::vector<HostMessage>& messages) {
        for (const HostMessage& message : messages) err_ << MessageLine(message) << '\n';
    }

    // Fetching the messages can itself fail; then that error is printed and the failure is
    // reported with no messages.
    int Failed(ComponentSession& session, const HostContext& context, const CallOutcome& outcome) {
        std::vector<HostMessage> messages;
        try {
            messages = session.Messages();
        } catch (const LibraryError& error) {
            err_ << "npar: " << error.what() << '\n';
        }
        return Failed(context, outcome, messages);
    }

    int Failed(const HostContext& context, const CallOutcome& outcome, const std::vector<HostMessage>& messages) {
        PrintMessages(messages);
        // A generic outcome line is printed only when no error message already explains the
        // failure.
        if (!HasError(messages)) err_ << "npar: " << DescribeOutcome(outcome) << '\n';
        if (!context.Problem().empty()) err_ << "npar: the host refused a request: " << context.Problem() << '\n';
        if (!context.Container().Problem().empty()) err_ << "npar: " << context.Container().Problem() << '\n';
        // Delivered totals are passed only when real records were prepared.
        const CFRecordCounts* delivered = prepared_ ? &records_.totals : nullptr;
        for (const std::string& hint : FailureHints(messages, line_, data_, delivered)) err_ << "npar: " << hint << '\n';
        err_ << "npar: the analysis failed; nothing was written\n";
        return kExitAnalysisFailed;
    }

    std::vector<std::filesystem::path> InputFiles() const {
        std::vector<std::filesystem::path> inputs;
        // Data read from standard input ("-") is not a file, so it is left out; params and model
        // are listed only when given.
        if (line_.data != "-") inputs.emplace_back(line_.data);
        if (!line_.params.empty()) inputs.emplace_back(line_.params);
        if (!line_.model.empty()) inputs.emplace_back(line_.model);
        return inputs;
    }

    static std::string PlanOf(ComponentSession& session) {
        try {
            return session.Plan();
        } catch (const LibraryError&) {
            return "";  // a library without plans: results stay in the document's order
        }
    }

    // A planned test without a result is one this library cannot run yet; say so rather than
    // letting it vanish from the summary.
    void ReportUnavailable(const std::string& plan, const std::string& document) {
        for (const std::string& name : UnreportedTests(plan, document)) {
            err_ << "npar: " << TestDisplayName(name) << " (" << name
                 << ") was requested, but this version of the library cannot run it; it has no result\n";
        }
    }

    // A reported success must have closed the container with at least one entry, or it is a
    // LibraryError. Steps after the commit run in order, and each output step runs only while code
    // is still kExitSuccess.
    int Finish(ComponentSession& session, HostContext& context, const CallOutcome& outcome,
               const std::vector<HostMessage>& messages) {
        if (!outcome.Ok()) return Failed(context, outcome, messages);
        const OutputContainer& container = context.Container();
        if (!container.Closed() || container.Entries().empty()) {
            throw LibraryError("the library reported success but stored no result document");
        }
        // The summary lists the warnings in words; without it they go to stderr.
        if (line_.quiet || line_.results == "-") PrintMessages(messages);
        std::vector<std::filesystem::path> written;
        try {
            // The commit writes under line_.out and can be cancelled. A write failure after a
            // successful analysis returns kExitAnalysisFailed with its own wording.
            written = container.Commit(line_.out, InputFiles(), [this] { return watcher_.Cancelled(); });
        } catch (const WriteCancelled&) {
            return Cancelled();
        } catch (const InputError& error) {
            err_ << "npar: " << error.what() << "\nnpar: the analysis ran, but its result document could not be written\n";
            return kExitAnalysisFailed;
        }
        // From here on the document is in place: a signal stops the program, saying so.
        const std::string stored = "\nnpar: interrupted; the complete result document was stored: " + written.front().string() + "\n";
        // A cancel that came during the commit is handled here. After this, the watcher's action
        // prints the notice and exits the process, since the cancel flag is not checked again.
        if (watcher_.Cancelled()) return Interrupted(stored);
        watcher_.Arm([stored] { StopAfterStoring(stored); });
        // Only the first stored entry is summarised, checked for unavailable tests and written out
        // as tidy results and report.
        const std::string& document = container.Entries().front().data;
        const SummaryOptions options{{line_.adjust, PlanOf(session)}, line_.verbose};
        // Tidy results on standard output leave it to them alone.
        std::ostream& notices = line_.results == "-" ? err_ : out_;
        int code = kExitSuccess;
        // With quiet, or with tidy results on standard output, no summary is printed and code
        // stays kExitSuccess.
        if (!line_.quiet && line_.results != "-") code = Summarise(document, messages, options);
        // Runs whatever the summary gave, so a missing result is reported even after a failed
        // summary.
        ReportUnavailable(options.facts.plan, document);
        for (const std::filesystem::path& path : written) notices << "Result document: " << path.string() << '\n';
        // Tidy results are written only when asked for and the summary succeeded. The run record
        // and report need every earlier step to succeed.
        if (code == kExitSuccess && !line_.results.empty()) code = WriteResults(document, options.facts, notices);
        if (code == kExitSuccess) code = WriteRecordAndReport(document, Record(options.facts.plan, messages), notices);
        return code;
    }

    // Runs `write` once the document is stored; a failure says which output is missing.
    int AfterTheDocument(const char* what, const std::function<void()>& write) {
        try {
            write();
            return kExitSuccess;
        } catch (const InputError& error) {
            err_ << "npar: " << error.what() << "\nnpar: the analysis ran and its document was stored, but " << what
                 << " could not be written\n";
        } catch (const std::runtime_error& error) {
            err_ << "npar: the result document was written but " << what << " cannot be made from it: " << error.what() << '\n';
        }
        return kExitAnalysisFailed;
    }

    // The run record is written whenever this runs. The HTML report and its notice follow only
    // when a report path was given.
    int WriteRecordAndReport(const std::string& document, const RunRecord& record, std::ostream& notices) {
        return AfterTheDocument("the report", [&] {
            WriteRunRecord(line_.out, record);
            if (line_.report.empty()) return;
            WriteHtmlReport(line_.report, document, record);
            notices << "Report: " << line_.report << '\n';
        });
    }

    int WriteResults(const std::string& document, const FactOptions& options, std::ostream& notices) {
        return AfterTheDocument("the tidy results", [&] {
            for (const auto& path : WriteTidyResults(line_.results, line_.format, document, options, out_))
                notices << "Tidy results: " << path.string() << '\n';
        });
    }

    // When the summary cannot be made, the messages it would have listed go to stderr instead.
    int Summarise(const std::string& document, const std::vector<HostMessage>& messages, const SummaryOptions& options) {
        try {
            PrintSummary(out_, document, messages, options);
            return kExitSuccess;
        } catch (const std::runtime_error& error) {
            PrintMessages(messages);
            err_ << "npar: the result document was written but cannot be summarised: " << error.what() << '\n';
            return kExitAnalysisFailed;
        }
    }

    // messages is taken by value so the expected kNoRecordRead entries can be removed without
    // touching the caller's list. Example: a failed outcome whose only message is a kNoRecordRead
    // error leaves an empty list with expectedEnd true, so the plan is printed. Any other error
    // message still fails the run.
    int ShowPlan(ComponentSession& session, const HostContext& context, const CallOutcome& outcome, std::vector<HostMessage> messages) {
        // Running over no records is how the plan is made: its 240037 is expected.
        const bool expectedEnd = std::erase_if(messages, [](const HostMessage& m) { return m.code == kNoRecordRead; }) > 0;
        if (HasError(messages) || (!outcome.Ok() && !expectedEnd)) return Failed(context, outcome, messages);
        // Unlike PlanOf, this does not catch: a library without plans surfaces as a LibraryError
        // here.
        const std::string plan = session.Plan();
        try {
            PrintPlan(out_, plan, messages);
        } catch (const std::runtime_error& error) {
            throw LibraryError(std::string("the library's plan cannot be shown: ") + error.what());
        }
        return kExitSuccess;
    }
};

}  // namespace

// The runner is a temporary holding references to line, watcher and both streams, which therefore
// need only outlive this call.
int RunAnalysis(const CommandLine& line, bool planOnly, CancelWatcher& watcher, std::ostream& out, std::ostream& err) {
    return AnalysisRunner(line, planOnly, watcher, out, err).Run();
}
