// The exported entry points as a host meets them: resolved by name from the built library,
// their handle checks, the module information and the creation and configuration shells.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "AllocationFailure.h"
#include "ComponentDriver.h"
#include "FakeHost.h"
#include "component/ComponentExports.h"
#include "hostsvc/XMLDocument.h"

namespace {

namespace fs = std::filesystem;

// A private copy of libnpar.so, loaded as a host loads it: each copy has its own host handle.
class LoadedLibrary {
public:
    // Copies the built library to a temporary file named from the process id and a per-process
    // serial. Each instance therefore opens a distinct path, and the loader gives it fresh static
    // state, including its own stored host. RTLD_NOW makes unresolved symbols fail the load here
    // rather than at first call. A failed copy throws; a failed dlopen leaves the handle null for
    // loaded() to report.
    LoadedLibrary() {
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("npar-exports-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".so");
        fs::copy_file(fs::path(NPAR_BINARY_DIR) / "bin" / "libnpar.so", path_, fs::copy_options::overwrite_existing);
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Unloads before deleting the copy; the file is removed even when loading failed.
    ~LoadedLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
        fs::remove(path_);
    }
    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const { return dlsym(handle_, name); }
    // Casts the looked-up address to the requested function pointer type; a name that does not
    // resolve yields a null pointer.
    template <typename Fn>
    Fn get(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }

private:
    fs::path path_;
    void* handle_ = nullptr;
};

// A host record carrying the current ABI version and short fixed strings.
CFHost MakeHost() { return CFHost{CF_ABI_VERSION, "host", "1", "(c)"}; }

TEST(LoadedLibrary, ExposesTheEntryPointsUnderTheHostsNamesAndNothingInternal) {
    LoadedLibrary library;
    // dlerror tells why the copy would not load.
    ASSERT_TRUE(library.loaded()) << dlerror();
    for (const char* name :
         {"cf_initialise", "cf_cleanup", "cf_create_component", "cf_destroy_component", "cf_component_configure",
          "cf_component_getDataModel", "cf_component_getExecutionRequirements", "cf_component_beginExecution",
          "cf_component_endExecution", "cf_component_cancelExecution", "cf_component_nextRecord",
          "cf_component_getRecordValue", "cf_component_getMessages", "cf_component_getIteratorRequirements",
          "cf_component_getPlan", CF_MODULE_INFORMATION_SYMBOL}) {
        // Each host-facing name must resolve in the loaded copy.
        EXPECT_NE(library.symbol(name), nullptr) << name;
    }
    // The peer's own operations stay inside the library.
    EXPECT_EQ(library.symbol("_ZN20NPARComponentBuilder9ConfigureEPi"), nullptr);
    EXPECT_EQ(library.symbol("cf_getModuleInformation"), nullptr);  // C++ linkage only
}

TEST(LoadedLibrary, ModuleInformationNeedsTheHostAndANullHostChangesNothing) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    auto initialise = library.get<cf_initialise_fn>("cf_initialise");
    auto info = library.get<cf_getModuleInformation_fn>(CF_MODULE_INFORMATION_SYMBOL);
    char buffer[4096];
    uint64_t required = 0;
    int status = 0;

    // With no host stored yet, the module information call answers 15. A null host passed to
    // initialise is refused with 2 and stores nothing.
    EXPECT_EQ(info(buffer, sizeof buffer, &required, &status), 15u);
    EXPECT_EQ(initialise(nullptr), 2u);
    EXPECT_EQ(info(buffer, sizeof buffer, &required, &status), 15u);

    // Once a valid host is stored, a later null host is refused and the stored one stays, so the
    // information call keeps succeeding.
    CFHost host = MakeHost();
    EXPECT_EQ(initialise(&host), 0u);
    EXPECT_EQ(info(buffer, sizeof buffer, &required, &status), 0u);
    EXPECT_EQ(initialise(nullptr), 2u);
    EXPECT_EQ(info(buffer, sizeof buffer, &required, &status), 0u) << "a null host replaced the stored one";
    EXPECT_EQ(status, 0) << "the status is never written";
}

TEST(LoadedLibrary, ModuleInformationIsCopiedOnlyWhenItFitsWithItsTerminatingZero) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    CFHost host = MakeHost();
    library.get<cf_initialise_fn>("cf_initialise")(&host);
    auto info = library.get<cf_getModuleInformation_fn>(CF_MODULE_INFORMATION_SYMBOL);
    int status = 0;
    uint64_t required = 0;
    // A null buffer of size zero acts as a size query: it answers 13 and writes the needed size,
    // which counts the terminating zero.
    ASSERT_EQ(info(nullptr, 0, &required, &status), 13u);
    ASSERT_GT(required, 1u);

    // One byte short, the call answers 13 again, reports the same needed size and leaves every
    // byte as it was. For a 300-character document, required is 301 and a 300-byte buffer is
    // refused.
    std::string shortBuffer(required - 1, 'x');
    uint64_t reported = 0;
    EXPECT_EQ(info(shortBuffer.data(), required - 1, &reported, &status), 13u);
    EXPECT_EQ(reported, required);
    EXPECT_EQ(shortBuffer, std::string(required - 1, 'x')) << "buffer touched";

    std::string exact(required, 'x');
    // Exactly required bytes succeed, and the text ends on the last byte.
    EXPECT_EQ(info(exact.data(), required, &reported, &status), 0u);
    EXPECT_EQ(std::strlen(exact.c_str()) + 1, required);

    auto doc = hostsvc::XMLDocument::parse(exact.c_str());
    ASSERT_EQ(doc->getRootElement().getName(), "ModuleInformation");
    auto module = doc->getRootElement().getElement("Module");
    std::vector<std::string> names;
    // Attribute order is checked as well as the values.
    for (auto attribute : module.node().attributes()) names.emplace_back(attribute.name());
    EXPECT_EQ(names, (std::vector<std::string>{"name", "provider", "version", "copyright"}));
    EXPECT_EQ(module.getAttribute("name"), "NPAR");
    EXPECT_EQ(module.getAttribute("version"), "1.0.0.0");
}

TEST(LoadedLibrary, ANullComponentIsRefusedByEveryComponentOperation) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    int32_t status = 0;
    char buffer[16];
    uint64_t required = 0;
    const void* value = nullptr;
    int64_t first = 0, third = 0;
    int64_t* second = nullptr;
    // The braced list makes the calls left to right as it is built. Every operation gets a null
    // component, with buffers it should never need to touch.
    const std::vector<std::pair<const char*, uint32_t>> results = {
        {"destroy", library.get<cf_destroy_component_fn>("cf_destroy_component")(nullptr)},
        {"configure", library.get<cf_component_configure_fn>("cf_component_configure")(nullptr, &status)},
        {"getDataModel", library.get<cf_component_getDataModel_fn>("cf_component_getDataModel")(
                             nullptr, 0, buffer, sizeof buffer, &required, &status)},
        {"getExecutionRequirements",
         library.get<cf_component_getExecutionRequirements_fn>("cf_component_getExecutionRequirements")(
             nullptr, buffer, sizeof buffer, &required, &status)},
        {"begin", library.get<cf_component_beginExecution_fn>("cf_component_beginExecution")(nullptr, nullptr, &status)},
        {"end", library.get<cf_component_endExecution_fn>("cf_component_endExecution")(nullptr, &status)},
        {"cancel", library.get<cf_component_cancelExecution_fn>("cf_component_cancelExecution")(nullptr, &status)},
        {"nextRecord", library.get<cf_component_nextRecord_fn>("cf_component_nextRecord")(nullptr, &status)},
        {"getRecordValue", library.get<cf_component_getRecordValue_fn>("cf_component_getRecordValue")(
                               nullptr, 0, &value, &required, &status)},
        {"getIteratorRequirements",
         library.get<cf_component_getIteratorRequirements_fn>("cf_component_getIteratorRequirements")(
             nullptr, &first, &second, &third, &status)},
        {"getPlan", library.get<cf_component_getPlan_fn>("cf_component_getPlan")(nullptr, buffer, sizeof buffer,
                                                                                  &required, &status)},
    };
    // Every operation above refuses with 2, while getMessages answers 9 for the same null handle,
    // and none writes the status.
    for (const auto& [name, result] : results) EXPECT_EQ(result, 2u) << name;
    EXPECT_EQ(library.get<cf_component_getMessages_fn>("cf_component_getMessages")(nullptr, buffer, sizeof buffer,
                                                                                    &required, &status),
              9u);
    EXPECT_EQ(status, 0);
}

// A model with one continuous field a, and parameters naming that field in the oneSampleVariables
// list, so configuration succeeds.
const std::string kGoodModel = DataModel({ContinuousField("a")});
const std::string kGoodParameters = Parameters({StringList("oneSampleVariables", {"a"})});

TEST(CreateComponent, LeavesTheStatusUntouchedOnSuccess) {
    FakeHost host;
    cf_initialise(host.host());
    CFComponent component = nullptr;
    // 12345 is a sentinel: success must leave the status as the caller set it.
    int32_t status = 12345;
    ASSERT_EQ(cf_create_component(host.context(), nullptr, &component, &status), 0u);
    EXPECT_NE(component, nullptr);
    EXPECT_EQ(status, 12345);
    EXPECT_EQ(cf_destroy_component(component), 0u);
}

TEST(CreateComponent, ReportsEveryAllocationFailureDuringConstructionAs240001) {
    FakeHost host;
    cf_initialise(host.host());
    int failures = 0;
    for (int countdown = 0; countdown < 100; ++countdown) {
        // 0x1 marks the handle so that a failed call which writes it can be seen.
        CFComponent component = reinterpret_cast<CFComponent>(0x1);
        int32_t status = 0;
        // Each pass arms the allocation failure with a countdown one larger than the last and
        // disarms it straight after the call, before any expectation runs. The loop ends at the
        // first successful construction, whose component is destroyed.
        FailAllocationAfter(countdown);
        uint32_t result = cf_create_component(host.context(), nullptr, &component, &status);
        StopFailingAllocations();
        if (result == 0) {
            cf_destroy_component(component);
            break;
        }
        ++failures;
        // Each failing pass must return 1 with status 240001 and leave the handle unwritten.
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(status, 240001);
        EXPECT_EQ(component, reinterpret_cast<CFComponent>(0x1)) << "handle written on failure";
    }
    // At most 100 passes run; fewer than two failing passes fails the test.
    EXPECT_GE(failures, 2) << "construction allocates at least the peer and its helpers";
}

TEST(ConfigureComponent, NotifiesTheHostWithCode21OnlyAfterSuccessAndReturnsItsAnswer) {
    FakeHost host;
    host.inputModel = kGoodModel;
    // "five" is not a number, so configuration answers 6 and the host is not notified.
    host.parameters = "<parameters><double name=\"sigLevel\">five</double></parameters>";
    ComponentDriver driver(host);
    EXPECT_EQ(driver.configure(), 6u);
    EXPECT_TRUE(host.notifications.empty());

    host.parameters = kGoodParameters;
    // With valid parameters the host is notified once with the single code 21. configure then
    // returns whatever the notify callback answers, here 77 rather than 0.
    host.notifyResult = 77;
    EXPECT_EQ(driver.configure(), 77u);
    EXPECT_EQ(host.notifications, (std::vector<std::vector<int32_t>>{{21}}));
}

TEST(BeginExecution, Returns2WhenTheHostRefusesTheInputIterator) {
    FakeHost host;
    host.inputModel = kGoodModel;
    host.parameters = kGoodParameters;
    ComponentDriver driver(host);
    ASSERT_EQ(driver.configure(), 0u);
    // With no iterator the fake host answers 4 with status 999. beginExecution reports that as 2
    // and stores no entries.
    host.input = nullptr;  // the host answers 4 with its own code
    EXPECT_EQ(driver.begin(), 2u);
    EXPECT_TRUE(host.entries.empty());
}

}  // namespace
