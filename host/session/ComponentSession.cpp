/*
 * Owns one component handle from the library's exports. The constructor creates it, and each
 * method passes it to the matching export. The destructor ends execution, but only when
 * BeginExecution was called, and then destroys the handle. Calls that return text go through
 * FetchSizedText with a callback that fills the buffer it is given. DescribeOutcome turns a failed
 * CallOutcome into a message for the user.
 */
#include "host/session/ComponentSession.h"

#include "host/cli/HostError.h"
#include "host/session/LibraryMessages.h"
#include "host/session/SizedText.h"

ComponentSession::ComponentSession(const LibraryExports& exports, CFContext* context) : exports_(exports) {
    CallOutcome outcome{"cf_create_component"};
    outcome.result = exports_.createComponent(context, nullptr, &component_, &outcome.status);
    // A zero result that still leaves the handle null is treated as a failure, so no method ever
    // runs on a null component.
    if (!outcome.Ok() || component_ == nullptr) throw LibraryError(DescribeOutcome(outcome));
}

ComponentSession::~ComponentSession() {
    if (began_) {
        std::int32_t status = 0;
        // The status is discarded; a failed end does not stop the destroy that follows.
        exports_.endExecution(component_, &status);
    }
    exports_.destroyComponent(component_);
}

CallOutcome ComponentSession::Configure() {
    CallOutcome outcome{"cf_component_configure"};
    outcome.result = exports_.configure(component_, &outcome.status);
    return outcome;
}

std::string ComponentSession::ExecutionRequirements() {
    return FetchSizedText(
        [&](char* buffer, std::uint64_t size, std::uint64_t* required) {
            std::int32_t status = 0;
            // The detailed status stays local; only the returned result and sizes reach
            // FetchSizedText.
            return exports_.getExecutionRequirements(component_, buffer, size, required, &status);
        },
        "cf_component_getExecutionRequirements");
}

CallOutcome ComponentSession::BeginExecution(CFProgress* progress) {
    CallOutcome outcome{"cf_component_beginExecution"};
    // began_ is set before the call, so the destructor ends execution even when beginning failed
    // partway.
    began_ = true;
    outcome.result = exports_.beginExecution(component_, progress, &outcome.status);
    return outcome;
}

void ComponentSession::Cancel() {
    std::int32_t status = 0;
    exports_.cancelExecution(component_, &status);
}

std::vector<HostMessage> ComponentSession::Messages() {
    const std::string xml = FetchSizedText(
        [&](char* buffer, std::uint64_t size, std::uint64_t* required) {
            std::int32_t status = 0;
            return exports_.getMessages(component_, buffer, size, required, &status);
        },
        "cf_component_getMessages");
    return ParseMessages(xml);
}

std::string ComponentSession::Plan() {
    // The plan export is optional, so it is checked for null here; the other exports are called
    // without such a check.
    if (exports_.getPlan == nullptr) throw LibraryError("this library cannot show plans (it lacks the export cf_component_getPlan)");
    return FetchSizedText(
        [&](char* buffer, std::uint64_t size, std::uint64_t* required) {
            std::int32_t status = 0;
            return exports_.getPlan(component_, buffer, size, required, &status);
        },
        "cf_component_getPlan");
}

std::string DescribeOutcome(const CallOutcome& outcome) {
    // For example, result 13 with status -2 from cf_component_getMessages gives
    // "cf_component_getMessages failed with result 13 (status -2): the buffer offered was too
    // small". A zero status adds nothing, and unknown results get only the base text.
    std::string text = std::string(outcome.call) + " failed with result " + std::to_string(outcome.result);
    if (outcome.status != 0) text += " (status " + std::to_string(outcome.status) + ")";
    switch (outcome.result) {
        case 1: return text + ": the library could not complete the request";
        case 2: return text + ": the library refused a handle, or the host refused it the input records";
        case 5: return text + ": the library has no host services (was it initialised?)";
        case 6: return text + ": the configuration failed";
        case 9: return text + ": no component to ask for messages";
        case 13: return text + ": the buffer offered was too small";
        case 15: return text + ": the library was not initialised";
        default: return text;
    }
}
