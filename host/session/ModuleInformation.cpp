/*
 * Fetches the library's module information text through the sized-text helper, then parses its
 * single Module element into a ModuleInformation.
 */
#include "host/session/ModuleInformation.h"

#include <pugixml.hpp>

#include "host/cli/HostError.h"
#include "host/session/SizedText.h"

ModuleInformation ReadModuleInformation(const LibraryExports& exports) {
    const std::string xml = FetchSizedText(
        [&](char* buffer, std::uint64_t size, std::uint64_t* required) {
            int status = 0;
            // The export's status output is discarded; only its return value reaches the helper.
            return exports.getModuleInformation(buffer, size, required, &status);
        },
        "cf_getModuleInformation");
    return ParseModuleInformation(xml);
}

ModuleInformation ParseModuleInformation(const std::string& xml) {
    pugi::xml_document doc;
    const pugi::xml_node module = doc.load_string(xml.c_str()) ? doc.child("ModuleInformation").child("Module") : pugi::xml_node();
    // Parse failure and a missing ModuleInformation/Module path are reported alike.
    if (!module) throw LibraryError("the library's module information is unreadable: " + xml.substr(0, 200));
    // Missing attributes give empty strings.
    return ModuleInformation{module.attribute("name").value(), module.attribute("provider").value(),
                             module.attribute("version").value(), module.attribute("copyright").value()};
}
