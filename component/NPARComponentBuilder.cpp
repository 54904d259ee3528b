// Construction, configuration and the end of execution of the component peer.
#include "NPARComponentBuilder.h"

#include "ExecutionRequirements.h"
#include "algpeer/MCSettingsFactory.h"
#include "algpeer/TextBuffer.h"
#include "hostsvc/NameTables.h"

namespace {
// The first two codes are message codes sent to the host. The last three are results returned by
// the builder's methods.
constexpr int32_t kVarListFailed = 240004;
constexpr int32_t kUnknownField = 220011;
constexpr uint32_t kConfigurationFailed = 6;
constexpr uint32_t kNoHostHelper = 5;
constexpr uint32_t kVarListUnbuilt = 1;
}  // namespace

NPARComponentBuilder::NPARComponentBuilder(CFContext* context, CFHost* host)
    : MCPeer(context, host), progressListener_(std::make_unique<NPARProgressListener>(this)) {}

// Explicit resets fix the release order instead of leaving it to member destruction.
NPARComponentBuilder::~NPARComponentBuilder() {
    // The planner borrows the adapter's variable list and the planner settings: it goes first.
    planner_.reset();
    inputAdapter_.reset();
    modelSettings_.reset();
    plannerSettings_.reset();
    progressListener_.reset();
}

uint32_t NPARComponentBuilder::ReadParameters(hostsvc::XMLDocument& doc, int32_t* status) {
    modelSettings_ = std::make_unique<MCSettings>();
    return algpeer::MCSettingsFactory::MakeModelSettings(doc, *modelSettings_, status);
}

// A non-zero result from collecting the message wins, so `fallback` is returned only when the
// collection itself returns 0.
uint32_t NPARComponentBuilder::FailWith(int32_t code, int32_t* status, uint32_t fallback) {
    *status = code;
    uint32_t result = CollectMsgs(algpeer::kMessageError, code, status);
    return result != 0 ? result : fallback;
}

// Warnings are reported as the planner's own list, stopping at the first non-zero result, and
// nothing is reported without a planner. An error sends a single message, and an OK status returns
// 0.
uint32_t NPARComponentBuilder::ReportStatus(const MCStatus& status, int32_t* statusOut) {
    if (status.IsWarning()) {
        if (!planner_) return 0;
        for (const MCStatus& warning : planner_->GetWarnings()) {
            uint32_t result = CollectMsgs(algpeer::kMessageWarning, warning.GetErrorCode(), statusOut);
            if (result != 0) return result;
        }
        return 0;
    }
    if (status.IsError()) return CollectMsgs(algpeer::kMessageError, status.GetErrorCode(), statusOut);
    return 0;
}

// The steps run in this order: scan the parameters, build the adapter over a non-execution parse,
// collect the fields, and publish the requirements. Any failure returns early with configured_
// still false.
uint32_t NPARComponentBuilder::Configure(int32_t* status) {
    int32_t local = 0;
    // A null status is redirected to a local so that every later step can write through it.
    if (status == nullptr) status = &local;
    // A failed configuration must not leave the requirements of an earlier one in force.
    configured_ = false;
    SetExeRequirements(nullptr);
    if (ScanParameters(status) != 0) return FailWith(*status, status, kConfigurationFailed);
    if (uint32_t result = BuildAdapter(false, status, kConfigurationFailed)) return result;
    if (uint32_t result = ConfigureFields(status)) return result;
    if (uint32_t result = PublishRequirements(status)) return result;
    configured_ = true;
    return 0;
}

uint32_t NPARComponentBuilder::BuildAdapter(bool execution, int32_t* status, uint32_t parseFailure) {
    planner_.reset();  // it borrows the variable list about to be replaced
    if (ParseDataModel(status, execution, 1) != 0) return FailWith(*status, status, parseFailure);
    // The input adapter is built over a parse that has just succeeded.
    inputAdapter_ = std::make_unique<algpeer::InputAdapter>(GetDataHelper(), &GetParsedDataModel(),
                                                            false, false, false, true, execution);
    if (!inputAdapter_->BuildVarlist()) return FailWith(kVarListFailed, status, kVarListUnbuilt);
    return 0;
}

uint32_t NPARComponentBuilder::ConfigureFields(int32_t* status) {
    const MCVarList& vars = inputAdapter_->GetVarList();
    MCStatus found = CollectAnalysisFields(*modelSettings_, vars, fields_);
    // This error gets its own message carrying the field's name as an argument.
    if (found.IsError() && found.GetErrorCode() == kUnknownField) {
        // The host can name the field at fault.
        uint32_t result = CollectMsgs(algpeer::kMessageError, kUnknownField, {fields_.missingField}, status);
        return result != 0 ? result : kConfigurationFailed;
    }
    // The weight field is checked only when collection fully succeeded; a warning from collection
    // is not reported, and the method returns 0.
    if (found.IsOK()) found = CheckWeightField(vars, fields_.names);
    if (!found.IsError()) return 0;
    uint32_t result = ReportStatus(found, status);
    return result != 0 ? result : kConfigurationFailed;
}

uint32_t NPARComponentBuilder::PublishRequirements(int32_t* status) {
    // With no host helper this returns 5 without sending any message.
    if (GetHostHelper() == nullptr) return kNoHostHelper;
    auto doc = GetHostHelper()->createNew(XMLElements::Execution);
    // AddExecutionRequirements refills copies_, which later maps the unencoded copies when the
    // result is assembled.
    MCStatus built = AddExecutionRequirements(doc->getRootElement(), fields_, inputAdapter_->GetVarList(),
                                              *modelSettings_, copies_);
    if (built.IsError()) {
        uint32_t result = ReportStatus(built, status);
        return result != 0 ? result : kConfigurationFailed;
    }
    // The requirements are set only after a successful build, because Configure cleared them
    // beforehand.
    SetExeRequirements(doc.get());
    return 0;
}

// The planner is released first because it borrows the adapter's variable list; the model
// settings, fields and copies are kept for the next execution.
void NPARComponentBuilder::ReleaseExecution() {
    planner_.reset();
    inputAdapter_.reset();
    plannerSettings_.reset();
}

// The data helper and progress are detached before the execution objects are released; a non-null
// status is set to 0, and the method always returns 0.
uint32_t NPARComponentBuilder::EndExecution(int32_t* status) {
    SetDataHelper(nullptr);
    SetProgress(nullptr);
    ReleaseExecution();
    if (status != nullptr) *status = 0;
    return 0;
}

uint32_t NPARComponentBuilder::GetPlan(char* buffer, uint64_t size, uint64_t* required, int32_t* /*status*/) {
    // Without a stored plan, a non-null `required` is set to 0 and the method returns
    // kNotAvailable.
    if (!lastPlan_) {
        if (required != nullptr) *required = 0;
        return algpeer::kNotAvailable;
    }
    return algpeer::CopyText(algpeer::MCSettingsFactory::WriteModelSettings(*lastPlan_), buffer, size, required);
}
