/*
 * Writes one result document straight to the stream rather than building it whole first. The root,
 * "Extension" and "NPAROutput" are opened and never closed here, so everything written after them
 * nests inside, and Finish is relied on to close them. The PMML and descriptive models and the
 * header are built as small elements and written at once. The test elements are streamed from the
 * caller's pointers, and the data dictionary and field infos are written by their own functions,
 * so the list and results given to the constructor must outlive Write.
 */
#include "output/ResultWriter.h"

#include "algcore/XMLStreamWriter.h"
#include "output/DataDictionary.h"
#include "output/DocumentIds.h"
#include "output/FieldInfos.h"

// Keeps references to the variable list and results, not copies, and only the pointers of the test
// elements.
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

namespace {

// Returned to be opened, not written, so the rest of the document becomes its content.
XMLElement Root() {
    XMLElement root("StatXML");
    root.AddAttribute("xmlns", document_ids::kNamespace);
    root.AddAttribute("xmlns:xsi", document_ids::kSchemaInstance);
    root.AddAttribute("version", "1.0");
    root.AddAttribute("xsi:schemaLocation", document_ids::kSchemaLocation);
    return root;
}

// The model carries only its id, type and an empty "PredictiveSummary".
XMLElement PMMLModel(int32_t modelId) {
    XMLElement model("PMMLModel");
    model.AddAttribute("modelID", modelId);
    model.AddAttribute("modelType", "NonParametricTests");
    model.AddChild("PredictiveSummary");
    return model;
}

}  // namespace

// Weighted and unweighted totals, dropped cases and bad weights all come from the variable list at
// the time of writing.
XMLElement ResultWriter::DescriptiveModel(int32_t modelId) const {
    XMLElement model("DescriptiveModel");
    model.AddAttribute("modelID", modelId);
    XMLElement* counts = model.AddChild("DescriptiveSummary")->AddChild("Counts");
    counts->AddAttribute("totalFreq", varList_.GetWeightedCount());
    counts->AddAttribute("totalCount", varList_.GetUnWeightedCount());
    counts->AddAttribute("droppedCount", varList_.GetDroppedCount());
    counts->AddAttribute("badWeightCount", varList_.GetBadWeightCount());
    counts->AddAttribute("droppedFreq", varList_.GetWeightedDroppedCount());
    return model;
}

void ResultWriter::WriteTests(XMLStreamWriter& xml) const {
    XMLElement tests("NonParametricTests");
    // Counts every pointer, including null ones skipped below: three entries with one null give
    // number="3" and two written results.
    tests.AddAttribute("number", static_cast<int64_t>(testResults_.size()));
    tests.AddAttribute("sigLevel", settings_.sigLevel);
    tests.AddAttribute("ksSimCILevel", settings_.ksSimCILevel);
    tests.AddAttribute("confidenceLevel", settings_.confidenceLevel);
    tests.AddAttribute("missingTreatment", settings_.analysisByAnalysis ? "analysis" : "listwise");
    xml.Open(tests);
    for (const XMLElement* result : testResults_) {
        // Writes the caller's element where it stands instead of copying it into this tree.
        if (result != nullptr) xml.WriteLasting(*result);
    }
    xml.Close();
}

MCStatus ResultWriter::Write(std::ostream& out, int32_t modelId, const HostInformation* header) {
    // A status that is not OK stops the write before anything reaches the stream.
    if (!status_.IsOK()) return status_;
    XMLStreamWriter xml(out, nullptr, true);
    xml.Open(Root());
    xml.Write(PMMLModel(modelId));
    xml.Write(DescriptiveModel(modelId));
    XMLElement extension("Extension");
    extension.AddAttribute("extender", document_ids::kExtender);
    xml.Open(extension);
    xml.Open(XMLElement("NPAROutput"));
    xml.Write(*CreateHeader(header));
    WriteDataDictionary(xml, varList_);
    WriteTests(xml);
    WriteFieldInfos(xml, varList_, results_, settings_.weightIndex, settings_.caseIdIndex);
    // Finish comes before the flush so the closing tags are part of what is flushed.
    xml.Finish();
    out.flush();
    return status_;
}
