#pragma once
// The library's module information document (<ModuleInformation><Module name provider version
// copyright/>).

#include <string>

#include "host/session/LibraryApi.h"

struct ModuleInformation {
    std::string name, provider, version, copyright;
};

// Throws LibraryError when the call fails or the document is unreadable.
ModuleInformation ReadModuleInformation(const LibraryExports& exports);
ModuleInformation ParseModuleInformation(const std::string& xml);
