// The object behind a component handle: reads the parameters, names the fields the analysis
// needs and how the host must prepare them, runs the planner over the host's records inside
// BeginExecution and stores the result document in the host's output container.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisFields.h"
#include "NPARProgressListener.h"
#include "algcore/IMCAlgorithm.h"
#include "algcore/LongTextAside.h"
#include "algcore/MCSettings.h"
#include "algpeer/InputAdapter.h"
#include "algpeer/MCPeer.h"

class NPARComponentBuilder : public algpeer::MCPeer {
public:
    NPARComponentBuilder(CFContext* context, CFHost* host);
    ~NPARComponentBuilder() override;

    uint32_t Configure(int32_t* status) override;
    using MCPeer::BeginExecution;
    uint32_t BeginExecution(CFIterator* input, CFProgress* progress, int32_t* status) override;
    uint32_t EndExecution(int32_t* status) override;
    uint32_t ReadParameters(hostsvc::XMLDocument& doc, int32_t* status) override;

    // Warnings of the planner as type-2 messages, an error as a type-3 message.
    uint32_t ReportStatus(const MCStatus& status, int32_t* statusOut);
    // The planner settings of the last execution in parameter-document form.
    uint32_t GetPlan(char* buffer, uint64_t size, uint64_t* required, int32_t* status);

protected:
    // The factory that creates the planner; replaceable so that tests can supply their own.
    virtual std::unique_ptr<IMCFactory> CreateFactory();

private:
    uint32_t ConfigureFields(int32_t* status);
    uint32_t PublishRequirements(int32_t* status);
    uint32_t RunAnalysis(int32_t* status);
    // Parses the data model afresh and builds the adapter and its variable list over it; a
    // failed parse returns `parseFailure`.
    uint32_t BuildAdapter(bool execution, int32_t* status, uint32_t parseFailure);
    uint32_t CreatePlanner(int32_t* status);
    uint32_t Translate(int32_t* status);
    uint32_t AddModelIdentifier(int32_t* status);
    uint32_t ExecutePlanner(int32_t* status);
    uint32_t WriteAndStore(int32_t* status);
    std::string AssembleDocument(std::string plannerText, const LongTextAside& aside, const HostInformation* header,
                                 MCStatus& rewritten) const;
    uint32_t StoreResult(const std::string& text, const char* container, const char* mediaType,
                         const char* entryName, int32_t* status);
    uint32_t FailWith(int32_t code, int32_t* status, uint32_t fallback);
    void ReleaseExecution();

    // Declared in the order of their use; released in the destructor.
    std::unique_ptr<MCSettings> modelSettings_;
    std::unique_ptr<MCSettings> plannerSettings_;
    std::unique_ptr<algpeer::InputAdapter> inputAdapter_;
    std::unique_ptr<IMCAlgorithm> planner_;
    std::unique_ptr<NPARProgressListener> progressListener_;
    AnalysisFields fields_;
    std::map<std::string, std::string> copies_;
    bool configured_ = false;
    std::unique_ptr<MCSettings> lastPlan_;
};
