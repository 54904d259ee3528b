/* The library's exports as plain C functions, for a host that links libnpar.so instead of
 * loading it at run time (the types and the function-pointer forms are in cf_api.h). */
#ifndef NPAR_CF_EXPORTS_H
#define NPAR_CF_EXPORTS_H

#include "cf_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the library's exported entry points with C linkage, one for each function-pointer
   typedef in cf_api.h and with the same parameters, so a linking host and a loading host call the
   same functions. cf_getModuleInformation is not declared here because it has C++ linkage and is
   looked up by its decorated name. Every call returns an unsigned result, and most also take a
   status pointer for a detailed code. */
uint32_t cf_initialise(CFHost* host);
uint32_t cf_cleanup(void);
uint32_t cf_create_component(CFContext* context, void* unused, CFComponent* component, int32_t* status);
uint32_t cf_destroy_component(CFComponent component);
uint32_t cf_component_configure(CFComponent component, int32_t* status);
/* The exports that return text take buffer, size and required in this order, as CopyText does;
   getMessages and getPlan follow the same order. */
uint32_t cf_component_getDataModel(CFComponent component, int32_t index, char* buffer, uint64_t size, uint64_t* required,
                                   int32_t* status);
uint32_t cf_component_getExecutionRequirements(CFComponent component, char* buffer, uint64_t size, uint64_t* required,
                                               int32_t* status);
uint32_t cf_component_beginExecution(CFComponent component, CFProgress* progress, int32_t* status);
uint32_t cf_component_endExecution(CFComponent component, int32_t* status);
uint32_t cf_component_cancelExecution(CFComponent component, int32_t* status);
/* Unlike the iterator's next, this takes no output arguments; the fields of the current record are
   then read through getRecordValue. */
uint32_t cf_component_nextRecord(CFComponent component, int32_t* status);
uint32_t cf_component_getRecordValue(CFComponent component, uint64_t field, const void** value, uint64_t* size,
                                     int32_t* status);
uint32_t cf_component_getMessages(CFComponent component, char* buffer, uint64_t size, uint64_t* required, int32_t* status);
uint32_t cf_component_getIteratorRequirements(CFComponent component, int64_t* first, int64_t** second, int64_t* third,
                                              int32_t* status);
uint32_t cf_component_getPlan(CFComponent component, char* buffer, uint64_t size, uint64_t* required, int32_t* status);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* NPAR_CF_EXPORTS_H */
