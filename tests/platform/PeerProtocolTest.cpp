// The peer base class: what it answers the host on its own and what it offers a subclass.
#include <gtest/gtest.h>

#include "algpeer/MCPeer.h"
#include "algpeer/PeerCodes.h"

namespace {

using namespace algpeer;

// A peer that exposes the base's services and records what reached its parameter hook.
class ProbePeer : public MCPeer {
public:
    using MCPeer::MCPeer;
    uint32_t Configure(int32_t*) override { return 0; }
    using MCPeer::BeginExecution;
    // Keeps the execution's progress sink so Report_Progress can reach it; the base's vector form
    // of BeginExecution is exposed as well.
    uint32_t BeginExecution(CFIterator*, CFProgress* progress, int32_t*) override {
        SetProgress(progress);
        return 0;
    }
    uint32_t EndExecution(int32_t*) override { return 0; }
    // Records the root name of the parsed parameters; it stays empty when the base never calls the
    // hook.
    uint32_t ReadParameters(hostsvc::XMLDocument& doc, int32_t*) override {
        rootSeen = doc.getRootElement().getName();
        return 0;
    }
    using MCPeer::GetHostInformation;
    using MCPeer::GetParsedDataModel;
    using MCPeer::ParseDataModel;
    using MCPeer::ScanParameters;
    using MCPeer::GetDataHelper;
    using MCPeer::SetDataHelper;
    using MCPeer::SetExeRequirements;

    std::string rootSeen;
};

// Both context callbacks hand out their text together with the same result and status code, so one
// setting makes both fail.
struct Host {
    const char* parameters = "<parameters/>";
    const char* model = "<DataModel><Field name=\"a\" level=\"continuous\"/></DataModel>";
    uint32_t result = 0;
    int32_t code = 0;
    CFContext context{};
    // Host description read by GetHostInformation; its ABI version decides whether runs are used
    // and kept.
    CFHost host{CF_ABI_VERSION, "app", "2", "(c)"};

    Host() {
        context.handle = this;
        context.getParameters = [](void* h, const char** xml, int32_t* status) -> uint32_t {
            auto& self = *static_cast<Host*>(h);
            *xml = self.parameters;
            *status = self.code;
            return self.result;
        };
        context.getInputDataModel = [](void* h, const char** xml, int32_t* status) -> uint32_t {
            auto& self = *static_cast<Host*>(h);
            *xml = self.model;
            *status = self.code;
            return self.result;
        };
    }
};

// Asks once with no buffer to learn the size, then reads into a buffer of that size; the size
// counts a terminator, so a 40-character text needs 41 and the last character is cut off.
std::string Read(uint32_t (MCPeer::*reader)(char*, uint64_t, uint64_t*, int32_t*), MCPeer& peer, uint32_t& result) {
    uint64_t required = 0;
    int32_t status = 0;
    (peer.*reader)(nullptr, 0, &required, &status);
    std::string text(required, 'x');
    result = (peer.*reader)(text.data(), required, &required, &status);
    return required > 0 ? text.substr(0, required - 1) : text;
}

// A host built before iterators had runs has no such member: whatever lies there is never called.
// Only a host that promises to keep the rows of its runs has them viewed rather than copied.
TEST(PeerProtocol, RecordRunsAreUsedOnlyFromHostsThatHaveThemAndKeptOnlyFromHostsThatKeepThem) {
    // Only nextRun is set, so the outcome depends on the host's ABI version and not on what the
    // iterator holds.
    CFIterator iterator{};
    iterator.nextRun = [](void*, uint64_t, const double**, uint64_t*, uint64_t*, int32_t*) -> uint32_t { return 0; };
    for (uint32_t version : {1u, CF_ABI_WITH_RUNS, CF_ABI_KEEPS_RUNS}) {
        Host host;
        host.host.abiVersion = version;
        ProbePeer peer(&host.context, &host.host);
        peer.SetDataHelper(std::make_unique<hostsvc::DataHelper>(&iterator, true));
        // Version 1 gives neither, the runs version gives runs only, and the keeping version gives
        // both.
        EXPECT_EQ(peer.GetDataHelper()->hasRuns(), version >= CF_ABI_WITH_RUNS) << version;
        EXPECT_EQ(peer.GetDataHelper()->keepsRuns(), version >= CF_ABI_KEEPS_RUNS) << version;
    }
    Host host;
    // With no host description, neither runs nor keeping is assumed.
    ProbePeer withoutHost(&host.context, nullptr);
    withoutHost.SetDataHelper(std::make_unique<hostsvc::DataHelper>(&iterator, true));
    EXPECT_FALSE(withoutHost.GetDataHelper()->hasRuns());
    EXPECT_FALSE(withoutHost.GetDataHelper()->keepsRuns());
}

TEST(PeerProtocol, MessagesAreCollectedInOrderAndErrorsAlsoGoToTheStatus) {
    Host host;
    ProbePeer peer(&host.context, &host.host);
    int32_t status = 0;
    EXPECT_EQ(peer.CollectMsgs(kMessageWarning, 220021, {"x ,y", "a<b"}, &status), 0u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(peer.CollectMsgs(kMessageError, 220011, &status), 0u);
    EXPECT_EQ(status, 220011);

    uint32_t result = 1;
    std::string xml = Read(&MCPeer::GetErrorDetail, peer, result);
    EXPECT_EQ(result, 0u);
    auto doc = hostsvc::XMLDocument::parse(xml);
    auto messages = doc->getRootElement();
    EXPECT_EQ(messages.getName(), "Messages");
    auto it = messages.getElementsDirect("Message");
    auto warning = it.next();
    // Messages come out in the order collected, type 2 for the warning and 3 for the error, with
    // arguments as child elements whose text keeps the comma and the "<".
    EXPECT_EQ(warning.getAttribute("type") + "/" + warning.getAttribute("code"), "2/220021");
    auto args = warning.getElementsDirect("Argument");
    EXPECT_EQ(args.next().getText(), "x ,y");
    EXPECT_EQ(args.next().getText(), "a<b");
    auto error = it.next();
    EXPECT_EQ(error.getAttribute("type") + "/" + error.getAttribute("code"), "3/220011");
    // The error collected without arguments has no Argument child.
    EXPECT_FALSE(error.getElement("Argument").isValid());
    EXPECT_FALSE(it.hasMore());

    uint64_t required = 0;
    std::string tooShort(xml.size(), 'q');
    // A buffer exactly as long as the text leaves no room for the terminator: result 13, the
    // needed size is one more, and nothing is written.
    EXPECT_EQ(peer.GetErrorDetail(tooShort.data(), xml.size(), &required, &status), 13u);
    EXPECT_EQ(required, xml.size() + 1);
    EXPECT_EQ(tooShort, std::string(xml.size(), 'q'));
}

TEST(PeerProtocol, RequirementsExistOnlyOnceSetAndUntilWithdrawn) {
    Host host;
    ProbePeer peer(&host.context, &host.host);
    uint32_t result = 0;
    // Before any requirements are set, the reply is empty with kNotAvailable.
    EXPECT_EQ(Read(&MCPeer::GetExecutionRequirements, peer, result), "");
    EXPECT_EQ(result, kNotAvailable);
    auto doc = hostsvc::XMLDocument::createNew("ExecutionRequirements");
    peer.SetExeRequirements(doc.get());
    // Changed after it was handed over, so a copy kept by the peer must not show AddedLater.
    doc->getRootElement().addElement("AddedLater");
    std::string text = Read(&MCPeer::GetExecutionRequirements, peer, result);
    EXPECT_EQ(result, 0u);
    EXPECT_NE(text.find("<ExecutionRequirements"), std::string::npos);
    EXPECT_EQ(text.find("AddedLater"), std::string::npos) << "the peer keeps a copy";
    // Passing null withdraws the requirements.
    peer.SetExeRequirements(nullptr);
    Read(&MCPeer::GetExecutionRequirements, peer, result);
    EXPECT_EQ(result, kNotAvailable);
}

TEST(PeerProtocol, ParameterAndDataModelFailuresKeepTheHostsCodeOrUseTheirOwn) {
    struct Case {
        const char* name;
        const char* parameters;
        const char* model;
        uint32_t hostResult;
        int32_t hostCode;
        int32_t parameterCode;
        int32_t modelCode;
    };
    // A host that fails with a nonzero code passes that code on; one that fails with code 0, or
    // hands out text that is not XML or no text, gets the peer's own code.
    const Case cases[] = {
        {"host refuses with a code", "<parameters/>", "<DataModel/>", 4, 812, 812, 812},
        {"host refuses silently", "<parameters/>", "<DataModel/>", 4, 0, kBadParameterDocument, kBadDataModel},
        {"texts are not XML", "<parameters", "<DataModel", 0, 0, kBadParameterDocument, kBadDataModel},
        {"no text at all", nullptr, nullptr, 0, 0, kBadParameterDocument, kBadDataModel},
    };
    for (const Case& c : cases) {
        Host host;
        host.parameters = c.parameters;
        host.model = c.model;
        host.result = c.hostResult;
        host.code = c.hostCode;
        ProbePeer peer(&host.context, &host.host);
        int32_t status = 0;
        EXPECT_NE(peer.ScanParameters(&status), 0u) << c.name;
        EXPECT_EQ(status, c.parameterCode) << c.name;
        // The parameter hook is never reached when reading or parsing fails.
        EXPECT_TRUE(peer.rootSeen.empty()) << c.name;
        status = 0;
        EXPECT_NE(peer.ParseDataModel(&status, false, 1), 0u) << c.name;
        EXPECT_EQ(status, c.modelCode) << c.name;
    }
    // A peer with no context and no host can read neither parameters nor host information.
    ProbePeer orphan(nullptr, nullptr);
    int32_t status = 0;
    EXPECT_NE(orphan.ScanParameters(&status), 0u);
    EXPECT_EQ(status, kBadParameterDocument);
    HostInformation info;
    EXPECT_NE(orphan.GetHostInformation(info), 0u);
}

TEST(PeerProtocol, TheParameterHookReceivesTheParsedDocument) {
    Host host;
    host.parameters = "<parameters><int name=\"x\">1</int></parameters>";
    ProbePeer peer(&host.context, &host.host);
    int32_t status = 0;
    EXPECT_EQ(peer.ScanParameters(&status), 0u);
    EXPECT_EQ(peer.rootSeen, "parameters");
    // With false as the second argument the model comes from the context, and its single field "a"
    // is parsed.
    EXPECT_EQ(peer.ParseDataModel(&status, false, 1), 0u);
    EXPECT_EQ(peer.GetParsedDataModel().fields.size(), 1u);
    // At execution the model comes from the input iterator, which is not there yet.
    EXPECT_NE(peer.ParseDataModel(&status, true, 1), 0u);
    EXPECT_EQ(status, kBadDataModel);
    HostInformation info;
    ASSERT_EQ(peer.GetHostInformation(info), 0u);
    // Host information is copied from the CFHost strings given at construction.
    EXPECT_EQ(info.applicationName + "|" + info.applicationVersion + "|" + info.copyright, "app|2|(c)");
}

TEST(PeerProtocol, ProgressGoesToTheSinkOfTheRunningExecutionOnly) {
    Host host;
    ProbePeer peer(&host.context, &host.host);
    int32_t status = 0;
    // Before any execution there is no sink, and a report still returns 0.
    EXPECT_EQ(peer.Report_Progress(10, 100, &status, -1), 0u);
    std::vector<std::pair<double, double>> seen;
    CFProgress sink{&seen, [](void* h, double done, double total, int32_t*) -> uint32_t {
                        static_cast<std::vector<std::pair<double, double>>*>(h)->emplace_back(done, total);
                        return 3;
                    }};
    peer.BeginExecution(std::vector<CFIterator*>{nullptr}, &sink, &status);
    // During the execution the sink's own result, 3, comes back, and the pair reaches it
    // unchanged.
    EXPECT_EQ(peer.Report_Progress(25, 100, &status, -1), 3u);
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{25, 100}}));
    // An empty iterator list is refused with 2.
    EXPECT_EQ(peer.BeginExecution(std::vector<CFIterator*>{}, &sink, &status), 2u);
}

TEST(PeerProtocol, TheOutputDataModelHasNoFieldsAndThereIsOnlyOne) {
    Host host;
    ProbePeer peer(&host.context, &host.host);
    char buffer[256];
    uint64_t required = 0;
    int32_t status = 0;
    // Output 0 is a DataModel with no Field, and 256 bytes are enough to hold it.
    ASSERT_EQ(peer.GetDataModel(0, buffer, sizeof buffer, &required, &status), 0u);
    auto doc = hostsvc::XMLDocument::parse(buffer);
    EXPECT_EQ(doc->getRootElement().getName(), "DataModel");
    EXPECT_FALSE(doc->getRootElement().getElement("Field").isValid());
    // Output 1 does not exist and gives 2.
    EXPECT_EQ(peer.GetDataModel(1, buffer, sizeof buffer, &required, &status), 2u);
}

}  // namespace
