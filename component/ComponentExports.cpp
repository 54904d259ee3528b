// Thin shells: each export checks the handle and hands over to the component peer.
#include "ComponentExports.h"

#include <type_traits>

#include "ExportGuard.h"
#include "HostHandle.h"
#include "NPARComponentBuilder.h"

namespace {

// kNullHandle is returned for a null handle or a missing input iterator, and kFailed for a failed
// creation or as GuardExport's fallback. getMessages uses kNoComponentForMessages instead.
constexpr uint32_t kFailed = 1;
constexpr uint32_t kNullHandle = 2;
constexpr uint32_t kNoComponentForMessages = 9;
constexpr int32_t kCreationFailed = 240001;
constexpr int32_t kConfiguredNotice = 21;

// The handle is the pointer cf_create_component returned, cast back without any check of its type.
NPARComponentBuilder* Peer(CFComponent component) { return static_cast<NPARComponentBuilder*>(component); }

}  // namespace

extern "C" {

uint32_t cf_initialise(CFHost* host) {
    // A null host is refused before anything is stored, so later components never receive it from
    // this call.
    if (host == nullptr) return kNullHandle;
    StoreHostHandle(host);
    return 0;
}

uint32_t cf_cleanup(void) { return 0; }

// `*component` is written only on success. Any exception from allocation or the constructor
// returns kFailed and, when `status` is given, sets kCreationFailed.
uint32_t cf_create_component(CFContext* context, void* /*unused*/, CFComponent* component, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    try {
        *component = new NPARComponentBuilder(context, StoredHostHandle());
        return 0;
    } catch (...) {
        if (status != nullptr) *status = kCreationFailed;
        return kFailed;
    }
}

uint32_t cf_destroy_component(CFComponent component) {
    if (component == nullptr) return kNullHandle;
    // Each body runs inside GuardExport, with kFailed as its fallback result.
    return GuardExport(kFailed, [&] {
        // After this the handle must not be passed to any export again.
        delete Peer(component);
        return 0u;
    });
}

uint32_t cf_component_configure(CFComponent component, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&]() -> uint32_t {
        NPARComponentBuilder* peer = Peer(component);
        // The host is notified only after Configure returns 0. A missing context or notify
        // callback still counts as success.
        if (uint32_t result = peer->Configure(status)) return result;
        CFContext* context = peer->Context();
        if (context == nullptr || context->notify == nullptr) return 0;
        // kConfiguredNotice is sent as a one-element array that lives for the whole program.
        static const int32_t kCodes[1] = {kConfiguredNotice};
        return context->notify(context->handle, kCodes, 1, status);
    });
}

uint32_t cf_component_getDataModel(CFComponent component, int32_t index, char* buffer, uint64_t size,
                                   uint64_t* required, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->GetDataModel(index, buffer, size, required, status); });
}

uint32_t cf_component_getExecutionRequirements(CFComponent component, char* buffer, uint64_t size,
                                               uint64_t* required, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed,
                       [&] { return Peer(component)->GetExecutionRequirements(buffer, size, required, status); });
}

uint32_t cf_component_beginExecution(CFComponent component, CFProgress* progress, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&]() -> uint32_t {
        NPARComponentBuilder* peer = Peer(component);
        CFIterator* input = nullptr;
        // Input iterator 0 must be obtained before execution begins. A nonzero result or a null
        // iterator is reported as kNullHandle and execution is not started.
        if (peer->GetInputIterator(0, &input, status) != 0 || input == nullptr) return kNullHandle;
        return peer->BeginExecution(input, progress, status);
    });
}

uint32_t cf_component_endExecution(CFComponent component, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->EndExecution(status); });
}

uint32_t cf_component_cancelExecution(CFComponent component, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->CancelExecution(status); });
}

uint32_t cf_component_nextRecord(CFComponent component, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->NextRecord(status); });
}

uint32_t cf_component_getRecordValue(CFComponent component, uint64_t field, const void** value, uint64_t* size,
                                     int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->GetRecordValue(field, value, size, status); });
}

uint32_t cf_component_getMessages(CFComponent component, char* buffer, uint64_t size, uint64_t* required,
                                  int32_t* status) {
    // A null handle gives kNoComponentForMessages here, unlike the other exports.
    if (component == nullptr) return kNoComponentForMessages;
    return GuardExport(kFailed, [&] { return Peer(component)->GetErrorDetail(buffer, size, required, status); });
}

uint32_t cf_component_getIteratorRequirements(CFComponent component, int64_t* first, int64_t** second,
                                              int64_t* third, int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed,
                       [&] { return Peer(component)->GetIteratorRequirements(first, second, third, status); });
}

uint32_t cf_component_getPlan(CFComponent component, char* buffer, uint64_t size, uint64_t* required,
                              int32_t* status) {
    if (component == nullptr) return kNullHandle;
    return GuardExport(kFailed, [&] { return Peer(component)->GetPlan(buffer, size, required, status); });
}

}  // extern "C"

// The definitions must keep the types the host's declarations give them.
static_assert(std::is_same_v<decltype(&cf_initialise), cf_initialise_fn>);
// Each assertion compares a definition with the host's function-pointer type, so any drift in a
// signature fails the build.
static_assert(std::is_same_v<decltype(&cf_cleanup), cf_cleanup_fn>);
static_assert(std::is_same_v<decltype(&cf_create_component), cf_create_component_fn>);
static_assert(std::is_same_v<decltype(&cf_destroy_component), cf_destroy_component_fn>);
static_assert(std::is_same_v<decltype(&cf_component_configure), cf_component_configure_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getDataModel), cf_component_getDataModel_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getExecutionRequirements),
                             cf_component_getExecutionRequirements_fn>);
static_assert(std::is_same_v<decltype(&cf_component_beginExecution), cf_component_beginExecution_fn>);
static_assert(std::is_same_v<decltype(&cf_component_endExecution), cf_component_endExecution_fn>);
static_assert(std::is_same_v<decltype(&cf_component_cancelExecution), cf_component_cancelExecution_fn>);
static_assert(std::is_same_v<decltype(&cf_component_nextRecord), cf_component_nextRecord_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getRecordValue), cf_component_getRecordValue_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getMessages), cf_component_getMessages_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getIteratorRequirements),
                             cf_component_getIteratorRequirements_fn>);
static_assert(std::is_same_v<decltype(&cf_component_getPlan), cf_component_getPlan_fn>);
// cf_getModuleInformation has C++ linkage but is checked against the host's type in the same way.
static_assert(std::is_same_v<decltype(&cf_getModuleInformation), cf_getModuleInformation_fn>);
