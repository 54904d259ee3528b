// A stand-in component library for the host program's protocol tests. It implements the cf_*
// exports with a behaviour chosen by the parameter document:
//   <string name="fake">MODE</string>   run (default), config-error, exec-error, warn,
//                                        wait-cancel, store-nothing, bad-entry
//   <string name="marker">PATH</string>  a file created when execution begins
//   <ExecutionRequirements>...</...>     published verbatim after configuration
// A successful execution stores a text entry listing the prepared data model, every record of
// two passes, and the iterator's counts, so a test can see exactly what the host delivered.
// (Built as .cc so that the host test program's *.cpp glob leaves it out.)

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cfapi/cf_api.h"

namespace {

// type and code are written as attributes of one Message element in cf_component_getMessages, and
// each arg as an Argument element.
struct Message {
    int type;
    int code;
    std::vector<std::string> args;
};

// One per cf_create_component. Configuration fills parameters, mode, marker and requirements, and
// messages gathers what getMessages reports. cancel is atomic so that cf_component_cancelExecution
// can set it while WaitForCancel polls it.
struct Fake {
    CFContext* context;
    std::string parameters;
    std::string mode = "run";
    std::string marker;
    std::string requirements;
    std::vector<Message> messages;
    std::atomic<bool> cancel{false};
};

// Takes the first open, then the first close after it. With "<a>x</a>", open "<a>" and close
// "</a>", it returns "x", or all of "<a>x</a>" when inclusive. Returns empty when either marker is
// missing, which callers cannot tell from empty content.
std::string Between(const std::string& text, const std::string& open, const std::string& close, bool inclusive) {
    const std::size_t start = text.find(open);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string::npos) return {};
    return inclusive ? text.substr(start, end + close.size() - start) : text.substr(start + open.size(), end - start - open.size());
}

// Always sets *required, counting the terminating NUL. A buffer too small returns 13 without
// writing, so a caller can retry with *required bytes; size 0 with a null buffer works because
// memcpy is skipped.
std::uint32_t Sized(const std::string& text, char* buffer, std::uint64_t size, std::uint64_t* required) {
    *required = text.size() + 1;
    if (*required > size) return 13;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// The system-missing value prints as "."; %g keeps six significant digits, so 2.5 prints "2.5" and
// 1234567 prints "1.23457e+06".
std::string Number(double v) {
    if (v == CF_SYSMIS) return ".";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Reads until next returns nonzero or yields no values, writing one line per record with values
// separated by spaces. An empty pass gives "".
std::string ReadPass(CFIterator* it, int32_t* status) {
    std::string text;
    const double* values = nullptr;
    std::uint64_t count = 0;
    while (it->next(it->handle, &values, &count, status) == 0 && values != nullptr) {
        for (std::uint64_t i = 0; i < count; ++i) text += (i ? " " : "") + Number(values[i]);
        text += "\n";
    }
    return text;
}

std::string CountsText(CFIterator* it, int32_t* status) {
    CFRecordCounts c{};
    it->getCounts(it->handle, &c, status);
    return "n=" + Number(c.unweightedCount) + " w=" + Number(c.weightedCount) + " dropped=" + Number(c.droppedCount) +
           " wdropped=" + Number(c.weightedDroppedCount) + " bad=" + Number(c.badWeightCount) + "\n";
}

// Records an error-type message with the code, sets *status and returns 1, so callers can return
// its result directly.
std::uint32_t Fail(Fake& fake, int code, int32_t* status) {
    fake.messages.push_back({3, code, {}});
    *status = code;
    return 1;
}

// Up to 2000 rounds of a full pass plus a 10 ms sleep, over 20 seconds in all, reporting progress
// as round % 100 out of 100. Always returns 1, with status 1 when cancelled and 999 when the
// rounds run out.
std::uint32_t WaitForCancel(Fake& fake, CFIterator* it, CFProgress* progress, int32_t* status) {
    for (int round = 0; round < 2000 && !fake.cancel; ++round) {
        it->reset(it->handle, status);
        ReadPass(it, status);
        progress->report(progress->handle, round % 100, 100, status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *status = fake.cancel ? 1 : 999;
    return 1;
}

// Writes the text as one entry of the StatXML output container and closes the file whatever
// putEntry returned. In bad-entry mode the entry name points outside its folder, so the host's
// handling of such names can be tested.
std::uint32_t Store(Fake& fake, const std::string& text, int32_t* status) {
    CFContainerFile* file = nullptr;
    if (fake.context->getOutputContainer(fake.context->handle, "StatXML", 1, &file, status) != 0) return 1;
    const char* name = fake.mode == "bad-entry" ? "../escape.xml" : "NPARstatxml.xml";
    const std::string metadata = std::string("<Metadata mediaType=\"application/vnd.qorv.stat+xml\" entryName=\"") + name + "\"/>";
    const std::uint32_t result = file->putEntry(file->handle, nullptr, metadata.c_str(), text.data(), text.size(), status);
    file->close(file->handle, status);
    return result;
}

}  // namespace

extern "C" {

// Accepts any non-null host and returns 2 for a null one.
__attribute__((visibility("default"))) uint32_t cf_initialise(CFHost* host) { return host == nullptr ? 2 : 0; }
__attribute__((visibility("default"))) uint32_t cf_cleanup(void) { return 0; }

// The Fake is reached only through the component handle until cf_destroy_component deletes it;
// mode starts as "run".
__attribute__((visibility("default"))) uint32_t cf_create_component(CFContext* context, void*, CFComponent* component, int32_t*) {
    *component = new Fake{context, {}, "run", {}, {}, {}, {}};
    return 0;
}

__attribute__((visibility("default"))) uint32_t cf_destroy_component(CFComponent component) {
    delete static_cast<Fake*>(component);
    return 0;
}

// Reads parameters and the input data model (the model is fetched but not kept), then takes mode,
// marker and requirements from the parameter text. An absent or empty fake string leaves mode at
// "run". config-error records a message and returns 6; otherwise the host is notified with code
// 21.
__attribute__((visibility("default"))) uint32_t cf_component_configure(CFComponent component, int32_t* status) {
    Fake& fake = *static_cast<Fake*>(component);
    const char* parameters = nullptr;
    const char* model = nullptr;
    if (fake.context->getParameters(fake.context->handle, &parameters, status) != 0) return 1;
    if (fake.context->getInputDataModel(fake.context->handle, &model, status) != 0) return 1;
    fake.parameters = parameters;
    const std::string mode = Between(fake.parameters, "<string name=\"fake\">", "</string>", false);
    if (!mode.empty()) fake.mode = mode;
    fake.marker = Between(fake.parameters, "<string name=\"marker\">", "</string>", false);
    fake.requirements = Between(fake.parameters, "<ExecutionRequirements>", "</ExecutionRequirements>", true);
    if (fake.mode == "config-error") {
        Fail(fake, 220010, status);
        return 6;
    }
    static const int32_t kConfigured[] = {21};
    return fake.context->notify(fake.context->handle, kConfigured, 1, status);
}

// Without an ExecutionRequirements element this publishes an empty string, one NUL byte.
__attribute__((visibility("default"))) uint32_t cf_component_getExecutionRequirements(CFComponent component, char* buffer, uint64_t size, uint64_t* required, int32_t*) {
    return Sized(static_cast<Fake*>(component)->requirements, buffer, size, required);
}

__attribute__((visibility("default"))) uint32_t cf_component_beginExecution(CFComponent component, CFProgress* progress, int32_t* status) {
    Fake& fake = *static_cast<Fake*>(component);
    // The marker is created empty before any mode is checked, so it appears even when execution
    // then fails or waits.
    if (!fake.marker.empty()) std::fclose(std::fopen(fake.marker.c_str(), "w"));
    CFIterator* it = nullptr;
    if (fake.context->getInputIterator(fake.context->handle, 0, &it, status) != 0) return 2;
    if (fake.mode == "wait-cancel") return WaitForCancel(fake, it, progress, status);
    if (fake.mode == "exec-error") return Fail(fake, 220012, status);
    const char* model = nullptr;
    it->getDataModel(it->handle, &model, status);
    std::string text = std::string("model:\n") + model + "records:\n" + ReadPass(it, status);
    const std::string counts = CountsText(it, status);
    // Counts are taken after the first pass and again after the reset and second pass, so a test
    // can compare the two.
    it->reset(it->handle, status);
    text += "again:\n" + ReadPass(it, status) + "counts: " + counts + "after two passes: " + CountsText(it, status);
    // When the first pass read no records, "records:" is directly followed by "again:", and that
    // is reported as error 240037.
    if (text.find("records:\nagain:") != std::string::npos) return Fail(fake, 240037, status);
    int32_t id = 0;
    fake.context->getModelIdentifier(fake.context->handle, &id, status);
    text += "model id: " + std::to_string(id) + "\n";
    // A warning-type message whose first argument holds a comma and a space, passed through
    // unescaped.
    if (fake.mode == "warn") fake.messages.push_back({2, 220021, {"x ,y", "3"}});
    // Succeeds without storing anything, so the host sees a run with no result entry.
    if (fake.mode == "store-nothing") return 0;
    return Store(fake, text, status);
}

__attribute__((visibility("default"))) uint32_t cf_component_endExecution(CFComponent, int32_t* status) {
    *status = 0;
    return 0;
}

// Only sets the flag; a running WaitForCancel notices it before its next round.
__attribute__((visibility("default"))) uint32_t cf_component_cancelExecution(CFComponent component, int32_t*) {
    static_cast<Fake*>(component)->cancel = true;
    return 0;
}

// Arguments are inserted as they are, without XML escaping; with no messages the result is
// "<Messages></Messages>".
__attribute__((visibility("default"))) uint32_t cf_component_getMessages(CFComponent component, char* buffer, uint64_t size, uint64_t* required, int32_t*) {
    std::string xml = "<Messages>";
    for (const Message& m : static_cast<Fake*>(component)->messages) {
        xml += "<Message type=\"" + std::to_string(m.type) + "\" code=\"" + std::to_string(m.code) + "\">";
        for (const std::string& a : m.args) xml += "<Argument>" + a + "</Argument>";
        xml += "</Message>";
    }
    return Sized(xml + "</Messages>", buffer, size, required);
}

// Returns the same one-test plan whatever the parameters were.
__attribute__((visibility("default"))) uint32_t cf_component_getPlan(CFComponent, char* buffer, uint64_t size, uint64_t* required, int32_t*) {
    return Sized("<parameters><double name=\"sigLevel\">0.05</double><settings name=\"OBinomial\"><int name=\"testIndex\">0</int>"
                 "<list name=\"testFields\" of=\"string\"><item>x</item></list></settings></parameters>",
                 buffer, size, required);
}

// Exports the host resolves but these tests never reach.
__attribute__((visibility("default"))) uint32_t cf_component_getDataModel(CFComponent, int32_t, char*, uint64_t, uint64_t*, int32_t*) { return 1; }
__attribute__((visibility("default"))) uint32_t cf_component_nextRecord(CFComponent, int32_t*) { return 1; }
__attribute__((visibility("default"))) uint32_t cf_component_getRecordValue(CFComponent, uint64_t, const void**, uint64_t*, int32_t*) { return 1; }
__attribute__((visibility("default"))) uint32_t cf_component_getIteratorRequirements(CFComponent, int64_t*, int64_t**, int64_t*, int32_t*) { return 1; }

}  // extern "C"

// Reports fixed module information through the same sizing rule as the other text exports.
__attribute__((visibility("default"))) uint32_t cf_getModuleInformation(char* buffer, uint64_t size, uint64_t* required, int*) {
    return Sized("<ModuleInformation><Module name=\"FAKE\" provider=\"host tests\" version=\"0.0.1\" copyright=\"none\"/></ModuleInformation>", buffer, size,
                 required);
}
