// The module information document: who this library is.
#include "ComponentExports.h"
#include "ExportGuard.h"
#include "HostHandle.h"
#include "algpeer/TextBuffer.h"
#include "hostsvc/HostHelper.h"

namespace {
// The result when no host helper can be created; any exception inside the export returns 1
// instead.
constexpr uint32_t kNoHostHelper = 15;
constexpr const char* kProvider = "The npar authors";
constexpr const char* kCopyright = "Copyright (c) 2026 The npar authors";
}  // namespace

uint32_t cf_getModuleInformation(char* buffer, uint64_t size, uint64_t* required, int* /*status*/) {
    // GuardExport keeps exceptions from reaching the host.
    return GuardExport(1, [&]() -> uint32_t {
        auto helper = hostsvc::HostHelper::create(StoredHostHandle());
        if (!helper) return kNoHostHelper;
        auto doc = helper->createNew("ModuleInformation");
        auto module = doc->getRootElement().addElement("Module");
        module.addAttribute("name", "NPAR");
        module.addAttribute("provider", kProvider);
        module.addAttribute("version", "1.0.0.0");
        module.addAttribute("copyright", kCopyright);
        // The written document text goes through CopyText, and CopyText's result is the export's
        // result.
        return algpeer::CopyText(doc->doc2string(), buffer, size, required);
    });
}
