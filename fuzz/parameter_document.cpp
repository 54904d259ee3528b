// The library's parameter-document reader on arbitrary text: it refuses or reads it, and what
// it reads is written back to a document that reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "algpeer/MCSettingsFactory.h"
#include "hostsvc/XMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = hostsvc::XMLDocument::parse(text);
    if (!doc) return 0;
    MCSettings settings;
    int32_t status = 0;
    if (algpeer::MCSettingsFactory::MakeModelSettings(*doc, settings, &status) != 0) return 0;
    const std::string written = algpeer::MCSettingsFactory::WriteModelSettings(settings);
    fuzz::RequireWellFormed(written, "the settings written back parse");
    auto again = hostsvc::XMLDocument::parse(written);
    MCSettings reread;
    fuzz::Require(again && algpeer::MCSettingsFactory::MakeModelSettings(*again, reread, &status) == 0,
                  "the settings written back read again");
    fuzz::Require(algpeer::MCSettingsFactory::WriteModelSettings(reread) == written,
                  "reading the written settings gives the same settings");
    return 0;
}
