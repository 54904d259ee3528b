// One execution of the component peer: planner settings, planner, the run over the host's
// records, and the result document.
#include <sstream>

#include "NPARComponentBuilder.h"
#include "ResultAssembly.h"
#include "algpeer/MCPeerIterator.h"
#include "algpeer/PeerCodes.h"
#include "config/NPARTranslator.h"

namespace {
// kCancelled is compared with the planner's error code; kExecutionFailed is the result returned
// when a step's status is an error but ReportStatus returned 0.
constexpr int32_t kNoRecordRead = 240037;
constexpr int32_t kCancelled = 1;
constexpr uint32_t kExecutionFailed = 1;
}  // namespace

uint32_t NPARComponentBuilder::BeginExecution(CFIterator* input, CFProgress* progress, int32_t* status) {
    int32_t local = 0;
    // A null `status` is replaced by a local, so every callee can write to it.
    if (status == nullptr) status = &local;
    // Unless configured_ is set, execution is refused before the data helper or progress is
    // touched.
    if (!configured_) return algpeer::kNotAvailable;
    SetDataHelper(std::make_unique<hostsvc::DataHelper>(input, true));
    ClearExecutionState();
    SetProgress(progress);
    return RunAnalysis(status);
}

// The steps run in order and the first nonzero result is returned. The adapter must exist first,
// because Translate and CreatePlanner read its variable list.
uint32_t NPARComponentBuilder::RunAnalysis(int32_t* status) {
    if (uint32_t result = BuildAdapter(true, status, kExecutionFailed)) return result;
    if (uint32_t result = CreatePlanner(status)) return result;
    // Cancellation and progress are attached after the planner exists and before Execute runs.
    planner_->SetQueryCancel(GetQueryCancel());
    planner_->SetProgressListener(progressListener_.get());
    if (uint32_t result = ExecutePlanner(status)) return result;
    return WriteAndStore(status);
}

uint32_t NPARComponentBuilder::CreatePlanner(int32_t* status) {
    if (uint32_t result = Translate(status)) return result;
    if (uint32_t result = AddModelIdentifier(status)) return result;
    auto factory = CreateFactory();
    planner_.reset(factory->CreateMCAlgorithm(*plannerSettings_, inputAdapter_->GetVarList()));
    MCStatus created = factory->GetStatus();
    // A nonzero ReportStatus result wins. Otherwise a missing planner or an error status discards
    // the planner and returns kExecutionFailed.
    if (uint32_t result = ReportStatus(created, status)) return result;
    if (!planner_ || created.IsError()) {
        planner_.reset();
        return kExecutionFailed;
    }
    return 0;
}

uint32_t NPARComponentBuilder::Translate(int32_t* status) {
    // A fresh settings object is made for each run, so nothing from an earlier translation
    // remains.
    plannerSettings_ = std::make_unique<MCSettings>();
    NPARTranslator translator(*modelSettings_, inputAdapter_->GetVarList(), *plannerSettings_, copies_);
    MCStatus translated = translator.Translate();
    // The plan snapshot is taken before warnings and status are checked, so it reflects the
    // translation even when that fails; AddModelIdentifier refreshes it.
    lastPlan_ = std::make_unique<MCSettings>(*plannerSettings_);
    // Warnings are reported before the translation status, and the first nonzero CollectMsgs
    // result aborts.
    for (const TranslationWarning& warning : translator.GetWarnings()) {
        uint32_t result = CollectMsgs(algpeer::kMessageWarning, warning.status.GetErrorCode(), warning.args, status);
        if (result != 0) return result;
    }
    if (uint32_t result = ReportStatus(translated, status)) return result;
    return translated.IsError() ? kExecutionFailed : 0;
}

uint32_t NPARComponentBuilder::AddModelIdentifier(int32_t* status) {
    int32_t id = 0;
    CFContext* context = Context();
    // The id stays 0 when there is no context or callback; a nonzero callback result returns
    // before the setting is added.
    if (context != nullptr && context->getModelIdentifier != nullptr) {
        uint32_t result = context->getModelIdentifier(context->handle, &id, status);
        if (result != 0) return result;
    }
    plannerSettings_->AddNewSetting("NParStatXMLModelID", id, "");
    lastPlan_ = std::make_unique<MCSettings>(*plannerSettings_);
    return 0;
}

uint32_t NPARComponentBuilder::ExecutePlanner(int32_t* status) {
    algpeer::MCPeerIterator records(GetDataHelper(), inputAdapter_.get(), false);
    MCStatus executed = planner_->Execute(records, 0);
    // Results over part of the data would pass for results over all of it.
    if (records.GetReadFailure() != 0) return FailWith(algpeer::kRecordReadFailed, status, kExecutionFailed);
    // Read failure is checked first, so it wins over cancellation. A cancelled run that read no
    // records is not reported as kNoRecordRead.
    bool cancelled = executed.IsError() && executed.GetErrorCode() == kCancelled;
    if (!cancelled && records.GetRecordsRead() == 0) return FailWith(kNoRecordRead, status, kExecutionFailed);
    if (uint32_t result = ReportStatus(executed, status)) return result;
    return executed.IsError() ? kExecutionFailed : 0;
}

uint32_t NPARComponentBuilder::WriteAndStore(int32_t* status) {
    HostInformation info;
    // `header` is null when the host information cannot be read, and the same pointer is passed to
    // every WriteResults call.
    const HostInformation* header = GetHostInformation(info) == 0 ? &info : nullptr;
    // The long rows of value tables are set aside rather than written into the planner's text;
    // the planner's results, which hold them, are kept until the document is assembled.
    LongTextAside aside(kLongRow, AsideMark());
    std::ostringstream text;
    // Without a host helper the aside is not attached, and AssembleDocument then returns the
    // planner text as is.
    if (GetHostHelper() != nullptr) LongTextAside::Attach(text, &aside);
    MCStatus written = planner_->WriteResults(text, header);
    if (uint32_t result = ReportStatus(written, status)) return result;
    if (written.IsError()) return kExecutionFailed;
    MCStatus rewritten;
    std::string document = AssembleDocument(std::move(text).str(), aside, header, rewritten);
    if (rewritten.IsError()) {
        if (uint32_t result = ReportStatus(rewritten, status)) return result;
        return kExecutionFailed;
    }
    // The planner is released only after assembly, because AssembleDocument may write its results
    // a second time.
    planner_.reset();
    return StoreResult(document, "StatXML", "application/vnd.qorv.stat+xml", "NPARstatxml.xml", status);
}

// A document whose marks are not the aside's alone is written again whole: the planner still
// holds its results. `rewritten` is the status of that second writing (OK when there is none).
std::string NPARComponentBuilder::AssembleDocument(std::string plannerText, const LongTextAside& aside,
                                                   const HostInformation* header, MCStatus& rewritten) const {
    // Without a host helper, no rows were set aside and the text is returned unchanged.
    if (GetHostHelper() == nullptr) return plannerText;
    if (!aside.Rows().empty()) {
        // When AssembleAsideText yields nothing, the whole result is written again into a plain
        // stream and then goes through AssembleResultText like a document with no aside rows.
        if (auto assembled = AssembleAsideText(std::move(plannerText), aside, inputAdapter_->GetVarList(), copies_))
            return std::move(*assembled);
        std::ostringstream whole;
        rewritten = planner_->WriteResults(whole, header);
        // An empty document is returned; WriteAndStore checks `rewritten` before using it.
        if (rewritten.IsError()) return {};
        plannerText = std::move(whole).str();
    }
    return AssembleResultText(std::move(plannerText), inputAdapter_->GetVarList(), copies_);
}
