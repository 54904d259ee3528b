// What the peer offers its subclass: parameters, data model, messages, progress, host facts.
#include "MCPeer.h"
#include "PeerCodes.h"

namespace algpeer {

namespace {

// A host failure keeps the code the host gave with it (`hostCode`), if any.
uint32_t Fail(uint32_t result, int32_t hostCode, int32_t* status, int32_t fallbackCode) {
    // For example, if the host returns 5 with code 0, status gets fallbackCode and 5 is returned;
    // a result of 0 is still turned into 1, because a failure is being reported.
    if (status != nullptr) *status = hostCode != 0 ? hostCode : fallbackCode;
    return result != 0 ? result : 1;
}

}  // namespace

uint32_t MCPeer::ScanParameters(int32_t* status) {
    // Without a getParameters callback, the document counts as bad.
    if (context_ == nullptr || context_->getParameters == nullptr) {
        return Fail(1, 0, status, kBadParameterDocument);
    }
    const char* text = nullptr;
    int32_t hostCode = 0;
    uint32_t result = context_->getParameters(context_->handle, &text, &hostCode);
    // A success that delivers no text is still treated as a failure.
    if (result != 0 || text == nullptr) return Fail(result, hostCode, status, kBadParameterDocument);
    auto doc = hostsvc::XMLDocument::parse(text);
    // An unparsable document is refused before ReadParameters sees it; otherwise ReadParameters
    // decides the result.
    if (!doc->isValid()) return Fail(1, 0, status, kBadParameterDocument);
    return ReadParameters(*doc, status);
}

uint32_t MCPeer::ParseDataModel(int32_t* status, bool execution, int32_t /*reserved*/) {
    std::string xml;
    uint32_t result = 1;
    int32_t hostCode = 0;
    if (execution) {
        // Execution mode needs SetDataHelper first; without a helper, result stays 1 and the model
        // is reported bad.
        if (dataHelper_) result = dataHelper_->getDataModel(xml, &hostCode);
    } else if (context_ != nullptr && context_->getInputDataModel != nullptr) {
        const char* text = nullptr;
        result = context_->getInputDataModel(context_->handle, &text, &hostCode);
        if (result == 0 && text == nullptr) result = 1;
        if (result == 0) xml = text;
    }
    if (result != 0) return Fail(result, hostCode, status, kBadDataModel);
    if (!ParsePeerDataModel(xml, dataModel_)) {
        // On a parse failure the stored model is reset, so no partly parsed model remains.
        dataModel_ = PeerDataModel();
        return Fail(1, 0, status, kBadDataModel);
    }
    return 0;
}

void MCPeer::SetExeRequirements(const hostsvc::XMLDocument* doc) {
    hasRequirements_ = doc != nullptr;
    // A null document withdraws earlier requirements, so GetExecutionRequirements returns
    // kNotAvailable again.
    requirements_ = doc != nullptr ? doc->doc2string() : std::string();
}

void MCPeer::SetDataHelper(std::unique_ptr<hostsvc::DataHelper> helper) {
    dataHelper_ = std::move(helper);
    if (dataHelper_) {
        // Without a host helper, the data helper is told that the host neither offers nor keeps
        // record runs.
        dataHelper_->offerRuns(hostHelper_ && hostHelper_->offersRecordRuns(),
                               hostHelper_ && hostHelper_->keepsRecordRuns());
    }
}

uint32_t MCPeer::GetHostInformation(HostInformation& info) const {
    if (!hostHelper_) return 1;
    info.applicationName = hostHelper_->applicationName();
    info.applicationVersion = hostHelper_->applicationVersion();
    info.copyright = hostHelper_->copyright();
    info.flag = false;
    return 0;
}

uint32_t MCPeer::Report_Progress(double done, double total, int32_t* status, int32_t /*reserved*/) {
    // Having no progress callback is not an error.
    if (progress_ == nullptr || progress_->report == nullptr) return 0;
    return progress_->report(progress_->handle, done, total, status);
}

uint32_t MCPeer::CollectMsgs(int32_t type, int32_t code, int32_t* status) {
    return CollectMsgs(type, code, {}, status);
}

uint32_t MCPeer::CollectMsgs(int32_t type, int32_t code, const std::vector<std::string>& args,
                             int32_t* status) {
    messages_.Add(type, code, args);
    // Warnings and other types leave status untouched; each error overwrites it, so the last
    // error's code wins.
    if (type == kMessageError && status != nullptr) *status = code;
    return 0;
}

void* MCPeer::GetCFContextHandle() const { return context_ != nullptr ? context_->handle : nullptr; }

}  // namespace algpeer
