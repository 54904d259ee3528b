// Small variable lists and model settings built in code, and flat renderings of the planner
// settings and warnings so a whole translation is compared in one expectation.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCStatus.h"
#include "algcore/MCVarList.h"
#include "config/NPARTranslator.h"

namespace config_test {

using Options = std::vector<std::pair<std::string, MCSettingValue>>;
using CopyMap = std::map<std::string, std::string>;

class Vars {
public:
    Vars& Continuous(const std::string& name);
    Vars& Date(const std::string& name);
    Vars& Numeric(const std::string& name, const std::vector<double>& values, bool ordinal);
    Vars& Text(const std::string& name, const std::vector<std::string>& values, bool ordinal);
    const MCVarList& List() const { return list_; }

private:
    MCVarList list_;
};

// The variables most cases share: continuous c1..c3; numeric ordinals ord {1,2}, ord2 {1,2}
// and ord3 {1,2,3}, delivered with their copies $_ord, $_ord2, $_ord3; numeric nominals
// nom and nom2 {0,1}; a string ordinal sord {lo,hi}; a date field; group fields g {1,2,3}
// (nominal) and gc (continuous).
const MCVarList& CommonVars();
const CopyMap& CommonCopies();

MCSettings Tree(const Options& options);

class Model {
public:
    Model& Fields(const std::string& key, const std::vector<std::string>& names);
    Model& Set(const std::string& key, MCSettingValue value);
    Model& Marker(const std::string& marker, bool automatic);
    Model& Entry(const std::string& name, bool selected, const Options& options = {});
    const MCSettings& Settings() const { return settings_; }

private:
    MCSettings settings_;
};

// "name=value; ..." with strings quoted, booleans as true/false, the system-missing value as
// MISSING and nested trees in braces.
std::string Describe(const MCSettings& tree);

struct Outcome {
    MCStatus status;
    MCSettings planner;
    std::vector<TranslationWarning> warnings;

    // The test trees as "Name: Describe(tree)", in order.
    std::vector<std::string> Trees() const;
    // The settings that are not test trees, described.
    std::string Shared() const;
    // Each warning as "code|argument|...", with "!" in front when the warning flag is missing.
    std::vector<std::string> Warnings() const;
};

Outcome Translate(const Model& model, const MCVarList& vars = CommonVars(), const CopyMap& copies = CommonCopies());

}  // namespace config_test
