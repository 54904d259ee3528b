// Turns the host's parameters (the flat model settings) into the planner settings: the shared
// keys plus one numbered settings tree per test instance, with warnings about the fields and
// tests that had to be left out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"

// A warning of the translation and its message arguments (name lists joined with " ,").
struct TranslationWarning {
    MCStatus status;
    std::vector<std::string> args;
};

class NPARTranslator {
public:
    // `copies` maps an ordinal field to the name of its unencoded copy.
    NPARTranslator(const MCSettings& model, const MCVarList& varList, MCSettings& planner,
                   const std::map<std::string, std::string>& copies);
    ~NPARTranslator();
    NPARTranslator(const NPARTranslator&) = delete;
    NPARTranslator& operator=(const NPARTranslator&) = delete;

    // Runs the translation once; the result is also kept as GetStatus(). Error 220001 when no
    // test tree was created.
    MCStatus Translate();
    MCStatus GetStatus() const;
    const std::vector<TranslationWarning>& GetWarnings() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
