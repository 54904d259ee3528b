#pragma once
// The component library loaded at run time, with every export of cfapi/cf_api.h resolved.

#include <string>

#include "cfapi/cf_api.h"

struct LibraryExports {
    cf_initialise_fn initialise = nullptr;
    cf_cleanup_fn cleanup = nullptr;
    cf_getModuleInformation_fn getModuleInformation = nullptr;
    cf_create_component_fn createComponent = nullptr;
    cf_destroy_component_fn destroyComponent = nullptr;
    cf_component_configure_fn configure = nullptr;
    cf_component_getDataModel_fn getDataModel = nullptr;
    cf_component_getExecutionRequirements_fn getExecutionRequirements = nullptr;
    cf_component_beginExecution_fn beginExecution = nullptr;
    cf_component_endExecution_fn endExecution = nullptr;
    cf_component_cancelExecution_fn cancelExecution = nullptr;
    cf_component_nextRecord_fn nextRecord = nullptr;
    cf_component_getRecordValue_fn getRecordValue = nullptr;
    cf_component_getMessages_fn getMessages = nullptr;
    cf_component_getIteratorRequirements_fn getIteratorRequirements = nullptr;
    cf_component_getPlan_fn getPlan = nullptr;  // optional: nullptr when the library lacks it
};

// Owns the loaded library: initialises it once on load, cleans up and unloads it at the end.
class LibraryApi {
public:
    // Throws InputError naming the path and the missing export, or the loader's reason.
    explicit LibraryApi(const std::string& path);
    ~LibraryApi();
    LibraryApi(const LibraryApi&) = delete;
    LibraryApi& operator=(const LibraryApi&) = delete;

    const LibraryExports& Exports() const { return exports_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    LibraryExports exports_;
    CFHost host_{};
};

// libnpar.so in the folder of the running executable.
std::string DefaultLibraryPath();
