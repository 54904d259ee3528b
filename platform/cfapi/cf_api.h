/* The binary interface between a host program and a component library.
 *
 * Everything here is plain C so that any host can drive the library. The host passes a
 * CFContext record of pointer-sized fields: field 0 is the host's opaque handle for the
 * component instance, every other used field is a callback that receives that handle first.
 * All callbacks return an unsigned 32-bit result (0 = success) and may store a detailed
 * code through their status pointer.
 *
 * Text crossing the boundary is UTF-8 and zero-terminated. A text returned by a callback
 * through a `const char**` stays owned by the host and valid until the next call of the
 * same callback or the end of the component's execution.
 */
#ifndef NPAR_CF_API_H
#define NPAR_CF_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The value the host delivers for a missing continuous value (the system-missing value). */
#define CF_SYSMIS (-1.7976931348623157e308)

/* The host: its identity, handed to cf_initialise. */
typedef struct CFHost {
    uint32_t abiVersion;            /* CF_ABI_VERSION */
    const char* applicationName;    /* may be NULL */
    const char* applicationVersion; /* may be NULL */
    const char* copyright;          /* may be NULL */
} CFHost;

/* 2: CFIterator has nextRun. A library reads nextRun only from a host of version 2 or later.
 * 3: the rows nextRun hands out also stay valid and unchanged until the component is destroyed,
 *    so the library may keep pointers to them instead of copying them. */
#define CF_ABI_VERSION 3u
#define CF_ABI_WITH_RUNS 2u
#define CF_ABI_KEEPS_RUNS 3u

/* A progress sink, passed to cf_component_beginExecution. */
typedef struct CFProgress {
    void* handle;
    uint32_t (*report)(void* handle, double done, double total, int32_t* status);
} CFProgress;

/* Counts the host keeps while it delivers records (after its own preparation). */
typedef struct CFRecordCounts {
    double weightedCount;        /* sum of the (rounded) frequency weights of delivered records */
    double unweightedCount;      /* records delivered */
    double droppedCount;         /* records dropped by listwise deletion */
    double badWeightCount;       /* records dropped for a missing, negative or zero weight */
    double weightedDroppedCount; /* sum of the weights of the records dropped by listwise deletion */
} CFRecordCounts;

/* An input record iterator over the prepared records (execution requirements applied).
 * Each record is an array of doubles in the order of the fields of the prepared data model:
 * categorical fields as category indices (-1.0 missing), other fields as their values
 * (CF_SYSMIS missing). */
typedef struct CFIterator {
    void* handle;
    /* The data model of the prepared records (fields in delivery order), as an XML text. */
    uint32_t (*getDataModel)(void* handle, const char** xml, int32_t* status);
    /* The next record: *values points to *count doubles, or is NULL after the last record. */
    uint32_t (*next)(void* handle, const double** values, uint64_t* count, int32_t* status);
    /* Rewind to the first record. */
    uint32_t (*reset)(void* handle, int32_t* status);
    /* The counts of the records delivered and dropped so far. */
    uint32_t (*getCounts)(void* handle, CFRecordCounts* counts, int32_t* status);
    /* Optional (NULL when the host has none): up to `max` next records at once, *records rows
     * of *width doubles each, laid out one after another from *values; *records is 0 after the
     * last record. They are the records that as many calls of next would give, counted alike,
     * and stay valid until the next call of next or nextRun; from a host of version 3 or later
     * (CF_ABI_KEEPS_RUNS), until the component is destroyed. */
    uint32_t (*nextRun)(void* handle, uint64_t max, const double** values, uint64_t* width,
                        uint64_t* records, int32_t* status);
} CFIterator;

/* An output container. Field order is fixed: the handle first, the close callback fifth. */
typedef struct CFContainerFile {
    void* handle;                                                   /* field 0 */
    /* Store one entry: the metadata names it and gives its media type (see ContainerHelper). */
    uint32_t (*putEntry)(void* handle, const char* streamKey, const char* metadata,
                         const char* data, uint64_t size, int32_t* status); /* field 1 */
    void* reserved2;                                                /* field 2 */
    void* reserved3;                                                /* field 3 */
    /* Commit everything stored and release the container file. */
    uint32_t (*close)(void* handle, int32_t* status);               /* field 4 */
} CFContainerFile;

/* The callback record of one component instance. */
typedef struct CFContext {
    void* handle;                                                           /* field 0 */
    /* The parameter document (XML). */
    uint32_t (*getParameters)(void* handle, const char** xml, int32_t* status); /* field 1 */
    /* The data model of the host's input fields before preparation (XML). */
    uint32_t (*getInputDataModel)(void* handle, const char** xml, int32_t* status); /* field 2 */
    void* reserved3;                                                        /* field 3 */
    void* reserved4;                                                        /* field 4 */
    void* reserved5;                                                        /* field 5 */
    /* A model identifier for the result document. */
    uint32_t (*getModelIdentifier)(void* handle, int32_t* id, int32_t* status); /* field 6 */
    void* reserved7;                                                        /* field 7 */
    void* reserved8;                                                        /* field 8 */
    void* reserved9;                                                        /* field 9 */
    void* reserved10;                                                       /* field 10 */
    void* reserved11;                                                       /* field 11 */
    /* Input iterator number `index` (only 0 is used). */
    uint32_t (*getInputIterator)(void* handle, int32_t index, CFIterator** iterator,
                                 int32_t* status);                          /* field 12 */
    /* Notification after a successful configuration: an array of codes. */
    uint32_t (*notify)(void* handle, const int32_t* codes, uint64_t count, int32_t* status); /* field 13 */
    void* reserved14;                                                       /* field 14 */
    void* reserved15;                                                       /* field 15 */
    void* reserved16;                                                       /* field 16 */
    void* reserved17;                                                       /* field 17 */
    /* The output container of the given name; `mode` 1 opens it for writing. */
    uint32_t (*getOutputContainer)(void* handle, const char* name, int32_t mode,
                                   CFContainerFile** file, int32_t* status); /* field 18 */
} CFContext;

/* Signatures of the exports (see the library's component/ folder). */
typedef void* CFComponent;
typedef uint32_t (*cf_initialise_fn)(CFHost* host);
typedef uint32_t (*cf_cleanup_fn)(void);
typedef uint32_t (*cf_create_component_fn)(CFContext* context, void* unused, CFComponent* component,
                                           int32_t* status);
typedef uint32_t (*cf_destroy_component_fn)(CFComponent component);
typedef uint32_t (*cf_component_configure_fn)(CFComponent component, int32_t* status);
typedef uint32_t (*cf_component_getDataModel_fn)(CFComponent component, int32_t index, char* buffer,
                                                 uint64_t size, uint64_t* required, int32_t* status);
typedef uint32_t (*cf_component_getExecutionRequirements_fn)(CFComponent component, char* buffer,
                                                             uint64_t size, uint64_t* required,
                                                             int32_t* status);
typedef uint32_t (*cf_component_beginExecution_fn)(CFComponent component, CFProgress* progress,
                                                   int32_t* status);
typedef uint32_t (*cf_component_endExecution_fn)(CFComponent component, int32_t* status);
typedef uint32_t (*cf_component_cancelExecution_fn)(CFComponent component, int32_t* status);
typedef uint32_t (*cf_component_nextRecord_fn)(CFComponent component, int32_t* status);
typedef uint32_t (*cf_component_getRecordValue_fn)(CFComponent component, uint64_t field,
                                                   const void** value, uint64_t* size,
                                                   int32_t* status);
typedef uint32_t (*cf_component_getMessages_fn)(CFComponent component, char* buffer, uint64_t size,
                                                uint64_t* required, int32_t* status);
typedef uint32_t (*cf_component_getIteratorRequirements_fn)(CFComponent component, int64_t* first,
                                                            int64_t** second, int64_t* third,
                                                            int32_t* status);
/* The planner settings of the last execution's translation (an XML parameter document), so that
 * a host can show what would run and why. Sizes as for the module information. */
typedef uint32_t (*cf_component_getPlan_fn)(CFComponent component, char* buffer, uint64_t size,
                                            uint64_t* required, int32_t* status);

#ifdef __cplusplus
} /* extern "C" */

/* cf_getModuleInformation has C++ linkage: the host looks it up under its decorated name. */
typedef uint32_t (*cf_getModuleInformation_fn)(char* buffer, uint64_t size, uint64_t* required,
                                               int* status);
#define CF_MODULE_INFORMATION_SYMBOL "_Z23cf_getModuleInformationPcmPmPi"
#endif

#endif /* NPAR_CF_API_H */
