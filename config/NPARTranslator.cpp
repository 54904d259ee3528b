/*
 * Runs the translation once: the shared settings are copied into the planner, then one index walks
 * the model's settings, which family processing may move forward, and an error is recorded when no
 * test tree resulted. The state sits behind a pointer so that the status and warnings last beyond
 * Translate for the getters.
 */
#include "config/NPARTranslator.h"

#include "config/FamilyProcessing.h"
#include "config/SharedSettings.h"

namespace {
constexpr int32_t kNoTestRequested = 220001;
}

struct NPARTranslator::State {
    const MCSettings& model;
    const MCVarList& varList;
    MCSettings& planner;
    const CopyMap& copies;
    bool translated = false;
    MCStatus status;
    WarningList warnings;
};

NPARTranslator::NPARTranslator(const MCSettings& model, const MCVarList& varList, MCSettings& planner,
                               const std::map<std::string, std::string>& copies)
    : state_(std::make_unique<State>(State{model, varList, planner, copies, false, {}, {}})) {}

NPARTranslator::~NPARTranslator() = default;

MCStatus NPARTranslator::Translate() {
    State& s = *state_;
    // A second run would add every tree again.
    if (s.translated) return s.status;
    s.translated = true;
    const RequestedFields fields = CopySharedSettings(s.model, s.planner);
    const FieldClassifier classifier(s.varList, s.copies);
    TestTrees trees(s.planner);
    FamilyContext context{classifier, trees, s.warnings};
    // ProcessFamilyAt may leave index on the last entry it consumed; ++index then continues after
    // it.
    for (std::size_t index = 0; index < s.model.Size(); ++index) {
        ProcessFamilyAt(context, s.varList, fields, s.model, index);
    }
    // Warnings gathered before this point are kept even when no tree was created.
    s.status = trees.Empty() ? MCStatus::Error(kNoTestRequested) : MCStatus();
    return s.status;
}

MCStatus NPARTranslator::GetStatus() const { return state_->status; }

const std::vector<TranslationWarning>& NPARTranslator::GetWarnings() const { return state_->warnings.Items(); }
