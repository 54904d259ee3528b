/*
 * Loads the component library with dlopen, resolves its exports into LibraryExports with dlsym,
 * and calls its initialise export with a host record. The destructor calls cleanup, then unloads.
 * If resolution or initialisation fails, the handle is closed before the exception leaves the
 * constructor, because the destructor does not run for a constructor that throws.
 * DefaultLibraryPath chooses the file to load when none is given: beside the executable, or in an
 * installed lib folder.
 */
#include "host/session/LibraryApi.h"

#include <dlfcn.h>

#include <filesystem>

#include "host/cli/HostError.h"

namespace {

template <typename Fn>
void Resolve(void* handle, const std::string& path, const char* symbol, Fn& target, bool required = true) {
    // Clears any earlier loader error before the lookup.
    dlerror();
    void* address = dlsym(handle, symbol);
    if (address == nullptr && required) {
        throw InputError(path + ": the library lacks the export " + symbol + " (is it a npar component library?)");
    }
    // An optional export that is absent is stored as nullptr.
    target = reinterpret_cast<Fn>(address);
}

void ResolveAll(void* handle, const std::string& path, LibraryExports& e) {
    Resolve(handle, path, "cf_initialise", e.initialise);
    Resolve(handle, path, "cf_cleanup", e.cleanup);
    Resolve(handle, path, CF_MODULE_INFORMATION_SYMBOL, e.getModuleInformation);
    Resolve(handle, path, "cf_create_component", e.createComponent);
    Resolve(handle, path, "cf_destroy_component", e.destroyComponent);
    Resolve(handle, path, "cf_component_configure", e.configure);
    Resolve(handle, path, "cf_component_getDataModel", e.getDataModel);
    Resolve(handle, path, "cf_component_getExecutionRequirements", e.getExecutionRequirements);
    Resolve(handle, path, "cf_component_beginExecution", e.beginExecution);
    Resolve(handle, path, "cf_component_endExecution", e.endExecution);
    Resolve(handle, path, "cf_component_cancelExecution", e.cancelExecution);
    Resolve(handle, path, "cf_component_nextRecord", e.nextRecord);
    Resolve(handle, path, "cf_component_getRecordValue", e.getRecordValue);
    Resolve(handle, path, "cf_component_getMessages", e.getMessages);
    Resolve(handle, path, "cf_component_getIteratorRequirements", e.getIteratorRequirements);
    // The only optional export; callers must check getPlan for nullptr.
    Resolve(handle, path, "cf_component_getPlan", e.getPlan, false);
}

}  // namespace

LibraryApi::LibraryApi(const std::string& path) : path_(path) {
    // A bare file name means the file here, not a search of the system's library folders.
    const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NODELETE keeps the code mapped until exit, so reports made at exit (leak checks, crash
    // traces) can still name the library's functions.
    handle_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw InputError("cannot load the component library " + path + ": " + (reason ? reason : "unknown reason"));
    }
    // If resolution throws, the library is closed before rethrowing.
    try {
        ResolveAll(handle_, path, exports_);
    } catch (...) {
        dlclose(handle_);
        throw;
    }
    // host_ is a member, so the record passed to initialise stays valid as long as the library is
    // loaded.
    host_ = CFHost{CF_ABI_VERSION, "npar", NPAR_VERSION, "npar host program"};
    const std::uint32_t result = exports_.initialise(&host_);
    // On failure the library is unloaded without calling cleanup.
    if (result != 0) {
        dlclose(handle_);
        throw InputError(path + ": cf_initialise failed with result " + std::to_string(result));
    }
}

LibraryApi::~LibraryApi() {
    // Cleanup runs while the library is still loaded, before dlclose.
    exports_.cleanup();
    dlclose(handle_);
}

std::string DefaultLibraryPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path, the bare name falls back to the working directory through the
    // constructor's "./" rule.
    if (error) return "libnpar.so";
    // Beside the program in the build tree; in lib/ beside bin/ once installed.
    const std::filesystem::path beside = self.parent_path() / "libnpar.so";
    const std::filesystem::path installed = self.parent_path().parent_path() / "lib" / "libnpar.so";
    // The installed path is used only if the file beside the executable is missing and the
    // installed one exists. Otherwise the beside path is returned even when absent, so the load
    // error names it.
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(installed, error)) return installed.string();
    return beside.string();
}
