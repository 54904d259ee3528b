// Serialises one result document: model header, descriptive counts, data dictionary, the test
// result elements and the per-field distributions.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "algcore/IMCAlgorithm.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "algcore/XMLElement.h"
#include "algcore/XMLStreamWriter.h"
#include "data/UnivariateResults.h"

// The run's global values as the document reports them.
struct DocumentSettings {
    bool analysisByAnalysis = true;
    double sigLevel = 0.05;
    double ksSimCILevel = 99.0;
    double confidenceLevel = 0.95;
    int32_t weightIndex = -1;
    int32_t caseIdIndex = -1;
};

class ResultWriter {
public:
    // The test elements stay the caller's (null entries are skipped): they are written where
    // they stand, not copied.
    ResultWriter(const MCVarList& varList, const UnivariateResults& results,
                 std::vector<const XMLElement*> testResults, DocumentSettings documentSettings);

    // Writes the document part by part: a field's categories and a test's tables are never
    // held twice as elements.
    MCStatus Write(std::ostream& out, int32_t modelId, const HostInformation* header);

private:
    XMLElement DescriptiveModel(int32_t modelId) const;
    void WriteTests(XMLStreamWriter& xml) const;

    const MCVarList& varList_;
    const UnivariateResults& results_;
    std::vector<const XMLElement*> testResults_;
    DocumentSettings settings_;
    MCStatus status_;
};

std::unique_ptr<XMLElement> CreateHeader(const HostInformation* header);
