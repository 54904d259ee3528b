// Converts between the parameter document (XML) and a settings tree.
#pragma once

#include <cstdint>
#include <string>

#include "algcore/MCSettings.h"
#include "hostsvc/XMLDocument.h"

namespace algpeer {

class MCSettingsFactory {
public:
    // Appends the document's settings to `settings`, in document order. On a malformed document
    // returns 1, stores kBadParameterDocument in `status` and leaves `settings` unchanged.
    static uint32_t MakeModelSettings(const hostsvc::XMLDocument& doc, MCSettings& settings,
                                      int32_t* status);
    // The settings in the same document form; MakeModelSettings reads it back unchanged.
    static std::string WriteModelSettings(const MCSettings& settings);
};

}  // namespace algpeer
