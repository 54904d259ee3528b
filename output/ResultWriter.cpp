#include "output/ResultWriter.h"

#include "output/DataDictionary.h"
#include "output/DocumentIds.h"
#include "output/ElementCopy.h"
#include "output/FieldInfos.h"

ResultWriter::ResultWriter(const MCVarList& varList, const UnivariateResults& results,
                           std::vector<const XMLElement*> testResults, DocumentSettings documentSettings)
    : varList_(varList), results_(results), testResults_(std::move(testResults)), settings_(documentSettings) {}

std::unique_ptr<XMLElement> CreateHeader(const HostInformation* header) {
    auto element = XMLElement::Create("Header");
    const bool hasCopyright = header != nullptr && !header->copyright.empty();
    element->AddAttribute("copyright", hasCopyright ? header->copyright : std::string(document_ids::kCopyright));
    XMLElement* application = element->AddChild("Application");
    const bool hasName = header != nullptr && !header->applicationName.empty();
    application->AddAttribute("name", hasName ? header->applicationName : std::string(document_ids::kApplicationName));
    if (header != nullptr && !header->applicationVersion.empty()) {
        application->AddAttribute("version", header->applicationVersion);
    }
    return element;
}

std::unique_ptr<XMLElement> ResultWriter::CreateRoot(int32_t modelId) const {
    auto root = XMLElement::Create("StatXML");
    root->AddAttribute("xmlns", document_ids::kNamespace);
    root->AddAttribute("xmlns:xsi", document_ids::kSchemaInstance);
    root->AddAttribute("version", "1.0");
    root->AddAttribute("xsi:schemaLocation", document_ids::kSchemaLocation);
    XMLElement* model = root->AddChild("PMMLModel");
    model->AddAttribute("modelID", modelId);
    model->AddAttribute("modelType", "NonParametricTests");
    model->AddChild("PredictiveSummary");
    return root;
}

std::unique_ptr<XMLElement> ResultWriter::CreateDescriptiveModel(int32_t modelId) const {
    auto model = XMLElement::Create("DescriptiveModel");
    model->AddAttribute("modelID", modelId);
    XMLElement* counts = model->AddChild("DescriptiveSummary")->AddChild("Counts");
    counts->AddAttribute("totalFreq", varList_.GetWeightedCount());
    counts->AddAttribute("totalCount", varList_.GetUnWeightedCount());
    counts->AddAttribute("droppedCount", varList_.GetDroppedCount());
    counts->AddAttribute("badWeightCount", varList_.GetBadWeightCount());
    counts->AddAttribute("droppedFreq", varList_.GetWeightedDroppedCount());
    return model;
}

std::unique_ptr<XMLElement> ResultWriter::CreateTests() const {
    auto tests = XMLElement::Create("NonParametricTests");
    tests->AddAttribute("number", static_cast<int64_t>(testResults_.size()));
    tests->AddAttribute("sigLevel", settings_.sigLevel);
    tests->AddAttribute("ksSimCILevel", settings_.ksSimCILevel);
    tests->AddAttribute("confidenceLevel", settings_.confidenceLevel);
    tests->AddAttribute("missingTreatment", settings_.analysisByAnalysis ? "analysis" : "listwise");
    for (const XMLElement* result : testResults_) {
        if (result != nullptr) tests->AddChild(CopyElement(*result));
    }
    return tests;
}

std::unique_ptr<XMLElement> ResultWriter::CreateOutput(const HostInformation* header) const {
    auto output = XMLElement::Create("NPAROutput");
    output->AddChild(CreateHeader(header));
    output->AddChild(CreateDataDictionary(varList_));
    output->AddChild(CreateTests());
    output->AddChild(CreateFieldInfos(varList_, results_, settings_.weightIndex, settings_.caseIdIndex));
    return output;
}

std::unique_ptr<XMLElement> ResultWriter::BuildDocument(int32_t modelId, const HostInformation* header) const {
    auto root = CreateRoot(modelId);
    root->AddChild(CreateDescriptiveModel(modelId));
    XMLElement* extension = root->AddChild("Extension");
    extension->AddAttribute("extender", document_ids::kExtender);
    extension->AddChild(CreateOutput(header));
    return root;
}

MCStatus ResultWriter::Write(std::ostream& out, int32_t modelId, const HostInformation* header) {
    if (!status_.IsOK()) return status_;
    auto root = BuildDocument(modelId, header);
    WriteTree(out, nullptr, *root, true);
    out.flush();
    return status_;
}
