/*
 * Implements the test driver over the exported C entry points. Each constructor calls
 * cf_initialise with the fake host before anything else. configure, begin and end forward to the
 * matching exports and leave the component's code in the public status field. The text getters
 * share one two-call read through ReadText. The destructor destroys any held handle through the
 * export, including a handle the test passed in. messages parses the component's message document
 * into HostMessage values so that tests can compare them.
 */
#include "ComponentDriver.h"

#include <gtest/gtest.h>

#include "component/ComponentExports.h"
#include "hostsvc/XMLDocument.h"

namespace {

using Reader = uint32_t (*)(CFComponent, char*, uint64_t, uint64_t*, int32_t*);

// Reads a text in two calls. The first call passes a null buffer and only asks for the size, which
// includes a terminator. A required size of zero means there is no text, and the first call's
// result is handed back. Otherwise a buffer of that size is filled by the second call.
std::string ReadText(CFComponent component, Reader reader, uint32_t* result) {
    uint64_t required = 0;
    int32_t status = 0;
    uint32_t sized = reader(component, nullptr, 0, &required, &status);
    if (required == 0) {
        if (result != nullptr) *result = sized;
        return {};
    }
    std::string text(required, '\0');
    uint32_t read = reader(component, text.data(), required, &required, &status);
    if (result != nullptr) *result = read;
    // Trims to the size the second call reports, minus its terminator. Example: a reported size of
    // 6 leaves 5 characters.
    text.resize(required - 1);
    return text;
}

}  // namespace

ComponentDriver::ComponentDriver(FakeHost& host) : host_(host) {
    cf_initialise(host.host());
    // A nonzero result fails the test but the driver is still built; if the export leaves the
    // handle null, the destructor skips it.
    EXPECT_EQ(cf_create_component(host.context(), nullptr, &component_, &status), 0u);
}

ComponentDriver::ComponentDriver(FakeHost& host, CFComponent component) : host_(host), component_(component) {
    cf_initialise(host.host());
}

ComponentDriver::~ComponentDriver() {
    if (component_ != nullptr) cf_destroy_component(component_);
}

uint32_t ComponentDriver::configure() { return cf_component_configure(component_, &status); }
uint32_t ComponentDriver::begin() { return cf_component_beginExecution(component_, host_.progressSink(), &status); }
uint32_t ComponentDriver::end() { return cf_component_endExecution(component_, &status); }

std::string ComponentDriver::requirements(uint32_t* result) {
    return ReadText(component_, &cf_component_getExecutionRequirements, result);
}

std::string ComponentDriver::plan(uint32_t* result) { return ReadText(component_, &cf_component_getPlan, result); }

std::vector<HostMessage> ComponentDriver::messages() {
    std::vector<HostMessage> found;
    // Each Message element carries numeric type and code attributes and its Argument children in
    // order. stoi throws if an attribute's text is not a number.
    auto doc = hostsvc::XMLDocument::parse(ReadText(component_, &cf_component_getMessages, nullptr));
    for (auto it = doc->getRootElement().getElementsDirect("Message"); it.hasMore();) {
        auto element = it.next();
        HostMessage message{std::stoi(element.getAttribute("type")), std::stoi(element.getAttribute("code")), {}};
        for (auto args = element.getElementsDirect("Argument"); args.hasMore();) {
            message.args.push_back(args.next().getText());
        }
        found.push_back(std::move(message));
    }
    return found;
}
