/*
 * Implements the scripted planner and its factory, which the component builder obtains through
 * CreateFactory, and the planner document writer. The planner, the factory and the test all share
 * one PlannerScript by reference, so the script must outlive every planner and factory made from
 * it. Construction and destruction count into the script. Execute either hands control to the
 * script's execute function or reads the source for the scripted number of passes, recording what
 * it saw. WriteResults records the header and variable list before it writes the scripted output.
 */
#include "ScriptedPlanner.h"

#include <sstream>

namespace {

class ScriptedPlanner : public IMCAlgorithm {
public:
    ScriptedPlanner(PlannerScript& script, MCSettings& settings, MCVarList& vars)
        : script_(script), settings_(settings), vars_(vars) {
        // Counting creations here, and destructions in the destructor, lets a test check that
        // every planner the component made was also deleted.
        ++script_.created;
        script_.settings = settings;
    }
    ~ScriptedPlanner() override { ++script_.destroyed; }

    MCStatus Execute(MultiPassRecordIter& source, int64_t) override {
        // A scripted execute takes over entirely, so rows and recordsPerPass are not cleared and
        // keep the values of any earlier execution.
        if (script_.execute) return script_.execute(source, listener_, cancel_);
        script_.rows.clear();
        script_.recordsPerPass.clear();
        for (int pass = 0; pass < script_.passes; ++pass) {
            // Only later passes reset the source, so the first pass reads it exactly as handed
            // over; with passes at 0 or less nothing is read and recordsPerPass stays empty.
            if (pass > 0) source.Reset();
            int count = 0;
            while (source.HasMore()) {
                const Record* record = source.Next();
                // Only pass 0 is kept, so rows hold each record once however many passes run; each
                // row takes record->Size() values starting at Data().
                if (pass == 0) script_.rows.emplace_back(record->Data(), record->Data() + record->Size());
                ++count;
            }
            script_.recordsPerPass.push_back(count);
        }
        return script_.executeStatus;
    }
    bool IsExecuted() override { return true; }
    MCStatus Finalize() override { return {}; }
    MCStatus WriteResults(std::ostream& out, const HostInformation* header) override {
        // The header and variable list are recorded before the write hook, so they are set even
        // when a test scripts the writing.
        script_.hadHeader = header != nullptr;
        if (header != nullptr) script_.header = *header;
        script_.varList = vars_;
        if (script_.write) return script_.write(out);
        // A non-empty rawOutput wins over the generated document; an empty one cannot be written
        // this way and gives the document instead.
        out << (script_.rawOutput.empty() ? PlannerDocument(vars_, script_.algorithms) : script_.rawOutput);
        return script_.writeStatus;
    }
    MCStatus GetStatus() override { return {}; }
    void SetProgressListener(ProgressListener* listener) override { listener_ = listener; }
    void SetQueryCancel(MCQueryCancel* cancel) override { cancel_ = cancel; }
    void Cancel() override {}
    std::string GetDescription() override { return "scripted"; }
    std::vector<MCStatus>& GetWarnings() override { return script_.warnings; }
    void Flush() override {}

private:
    PlannerScript& script_;
    MCSettings& settings_;
    MCVarList& vars_;
    ProgressListener* listener_ = nullptr;
    MCQueryCancel* cancel_ = nullptr;
};

class ScriptedFactory : public IMCFactory {
public:
    explicit ScriptedFactory(PlannerScript& script) : script_(script) {}
    IMCAlgorithm* CreateMCAlgorithm(MCSettings& settings, MCVarList& vars) override {
        // Returning nullptr leaves created untouched; otherwise the caller gets a planner made
        // with new, and only its deletion raises destroyed.
        if (script_.createNothing) return nullptr;
        return new ScriptedPlanner(script_, settings, vars);
    }
    MCStatus GetStatus() override { return script_.createStatus; }

private:
    PlannerScript& script_;
};

}  // namespace

std::unique_ptr<IMCFactory> ScriptedComponent::CreateFactory() { return std::make_unique<ScriptedFactory>(script_); }

std::string PlannerDocument(const MCVarList& vars, const std::string& algorithms) {
    std::ostringstream doc;
    doc << "<StatXML xmlns=\"planner-ns\"><PMMLModel modelID=\"42\" modelType=\"NonParametricTests\">"
           "<PredictiveSummary/></PMMLModel><DescriptiveModel modelID=\"42\"><DescriptiveSummary>"
           "<Counts totalFreq=\"3\" totalCount=\"3\" droppedCount=\"0\" badWeightCount=\"0\" droppedFreq=\"0\"/>"
           "</DescriptiveSummary></DescriptiveModel><Extension extender=\"npar-test\"><NPAROutput>"
           "<Header copyright=\"c\"><Application name=\"NonparametricTests\"/></Header>"
        << "<DataDictionary numberOfFields=\"" << vars.Size() << "\">";
    for (int32_t i = 0; i < vars.Size(); ++i) {
        doc << "<DataField index=\"" << i << "\" name=\"" << vars.GetVarAt(i)->GetName()
            << "\" optype=\"continuous\" dataType=\"double\"/>";
    }
    doc << "</DataDictionary><NonParametricTests number=\"1\" sigLevel=\"0.05\">" << algorithms
        << "</NonParametricTests><FieldInfos>";
    for (int32_t i = 0; i < vars.Size(); ++i) doc << "<FieldInfo varIndex=\"" << i << "\"/>";
    doc << "</FieldInfos></NPAROutput></Extension></StatXML>";
    return doc.str();
}
