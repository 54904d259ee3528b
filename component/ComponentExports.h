// The library's exported entry points. Their types are checked against the host's ABI
// declarations where they are defined.
#pragma once

#include <cstdint>

#include "algcore/Export.h"
#include "cfapi/cf_api.h"

extern "C" {
// Must be called before cf_create_component, which reads the host handle this stores.
NPAR_EXPORT uint32_t cf_initialise(CFHost* host);
NPAR_EXPORT uint32_t cf_cleanup(void);
// On success `*component` holds a new peer, and cf_destroy_component deletes it.
NPAR_EXPORT uint32_t cf_create_component(CFContext* context, void* unused, CFComponent* component,
                                         int32_t* status);
NPAR_EXPORT uint32_t cf_destroy_component(CFComponent component);
// On success the host is also notified with a single code, when a notify callback is present.
NPAR_EXPORT uint32_t cf_component_configure(CFComponent component, int32_t* status);
NPAR_EXPORT uint32_t cf_component_getDataModel(CFComponent component, int32_t index, char* buffer,
                                               uint64_t size, uint64_t* required, int32_t* status);
NPAR_EXPORT uint32_t cf_component_getExecutionRequirements(CFComponent component, char* buffer,
                                                           uint64_t size, uint64_t* required,
                                                           int32_t* status);
// The peer refuses execution unless it has been configured; a missing input iterator returns 2.
NPAR_EXPORT uint32_t cf_component_beginExecution(CFComponent component, CFProgress* progress,
                                                 int32_t* status);
NPAR_EXPORT uint32_t cf_component_endExecution(CFComponent component, int32_t* status);
NPAR_EXPORT uint32_t cf_component_cancelExecution(CFComponent component, int32_t* status);
// All exports that take a component return 2 for a null handle, except cf_component_getMessages.
NPAR_EXPORT uint32_t cf_component_nextRecord(CFComponent component, int32_t* status);
NPAR_EXPORT uint32_t cf_component_getRecordValue(CFComponent component, uint64_t field,
                                                 const void** value, uint64_t* size, int32_t* status);
// Returns 9 instead of 2 for a null component.
NPAR_EXPORT uint32_t cf_component_getMessages(CFComponent component, char* buffer, uint64_t size,
                                              uint64_t* required, int32_t* status);
NPAR_EXPORT uint32_t cf_component_getIteratorRequirements(CFComponent component, int64_t* first,
                                                          int64_t** second, int64_t* third,
                                                          int32_t* status);
// Every component export passes a null component straight back as an error without calling the
// peer.
NPAR_EXPORT uint32_t cf_component_getPlan(CFComponent component, char* buffer, uint64_t size,
                                          uint64_t* required, int32_t* status);
}

// C++ linkage: the host finds it under its decorated name (CF_MODULE_INFORMATION_SYMBOL).
NPAR_EXPORT uint32_t cf_getModuleInformation(char* buffer, uint64_t size, uint64_t* required, int* status);
