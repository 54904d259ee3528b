/*
 * Builds variable lists and model settings in code and turns translator output into flat strings.
 * The builder methods of Vars and Model append in call order and return *this, so they chain.
 * CommonVars and CommonCopies build their values once, in function-local statics. Describe renders
 * each setting by visiting its value variant and recurses through nested trees. Outcome separates
 * planner settings into test trees (those with a list value) and shared settings. Translate runs
 * NPARTranslator once.
 */
#include "ConfigFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>

#include "algcore/MCMV.h"

namespace config_test {

Vars& Vars::Continuous(const std::string& name) {
    list_.AddNewVar(std::make_unique<MCContVar>(name, "", kStorageReal));
    return *this;
}

Vars& Vars::Date(const std::string& name) {
    list_.AddNewVar(std::make_unique<MCContVar>(name, "", kStorageDate));
    return *this;
}

Vars& Vars::Numeric(const std::string& name, const std::vector<double>& values, bool ordinal) {
    std::vector<MCCategory> categories;
    // The category text is the value cut to an int, so {0,1} gives texts "0" and "1" and 1.5 would
    // give "1"; the labels stay empty.
    for (double value : values) categories.push_back({value, std::to_string(static_cast<int>(value)), ""});
    list_.AddNewVar(std::make_unique<MCCatVar>(name, "", kStorageInteger, false, ordinal, categories));
    return *this;
}

Vars& Vars::Text(const std::string& name, const std::vector<std::string>& values, bool ordinal) {
    std::vector<MCCategory> categories;
    // Every text category carries the numeric value 0.0, so text categories differ only by their
    // text.
    for (const auto& value : values) categories.push_back({0.0, value, ""});
    list_.AddNewVar(std::make_unique<MCCatVar>(name, "", kStorageString, true, ordinal, categories));
    return *this;
}

const MCVarList& CommonVars() {
    static const Vars vars = [] {
        Vars v;
        v.Continuous("c1").Continuous("c2").Continuous("c3");
        v.Numeric("ord", {1, 2}, true).Numeric("ord2", {1, 2}, true).Numeric("ord3", {1, 2, 3}, true);
        v.Numeric("nom", {0, 1}, false).Numeric("nom2", {0, 1}, false);
        v.Text("sord", {"lo", "hi"}, true).Date("date");
        v.Numeric("g", {1, 2, 3}, false).Continuous("gc");
        // The three continuous copies are the targets of the ordinals in CommonCopies.
        v.Continuous("$_ord").Continuous("$_ord2").Continuous("$_ord3");
        return v;
    }();
    return vars.List();
}

const CopyMap& CommonCopies() {
    static const CopyMap copies = {{"ord", "$_ord"}, {"ord2", "$_ord2"}, {"ord3", "$_ord3"}};
    return copies;
}

MCSettings Tree(const Options& options) {
    MCSettings tree;
    for (const auto& [key, value] : options) tree.AddSetting(key, value);
    return tree;
}

Model& Model::Fields(const std::string& key, const std::vector<std::string>& names) {
    settings_.AddSetting(key, names);
    return *this;
}

Model& Model::Set(const std::string& key, MCSettingValue value) {
    settings_.AddSetting(key, std::move(value));
    return *this;
}

Model& Model::Marker(const std::string& marker, bool automatic) { return Set(marker, automatic); }

// The entry's subtree holds isSelected first, then the options in the given order.
Model& Model::Entry(const std::string& name, bool selected, const Options& options) {
    MCSettings entry;
    entry.AddSetting("isSelected", selected);
    for (const auto& [key, value] : options) entry.AddSetting(key, value);
    settings_.AddSetting(name, entry);
    return *this;
}

namespace {

std::string Number(double value) {
    // The missing value is checked before formatting. Otherwise %.15g gives 3.0 as "3", 0.05 as
    // "0.05" and 1e20 as "1e+20", and values that differ only beyond 15 significant digits print
    // the same.
    if (MCMV::IsMissing(value)) return "MISSING";
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string Scalar(const std::string& value) { return "'" + value + "'"; }
std::string Scalar(double value) { return Number(value); }
std::string Scalar(int32_t value) { return std::to_string(value); }
std::string Scalar(bool value) { return value ? "true" : "false"; }
// A nested tree is rendered by a recursive Describe inside braces.
std::string Scalar(const MCSettingListValue& value) { return "{" + Describe(value.GetListValue()) + "}"; }

template <typename T>
std::string List(const std::vector<T>& values) {
    std::string text = "[";
    // Elements are joined with commas and no spaces, as in ['c1','c2']. The cast turns a
    // std::vector<bool> element proxy into bool, so Scalar(bool) is chosen.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + Scalar(static_cast<T>(values[i]));
    return text + "]";
}

std::string Value(const MCSettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Any alternative with begin() is rendered as a list, except std::string, which is a
            // scalar even though it has begin(); the requires-expression needs C++20.
            if constexpr (requires { v.begin(); } && !std::is_same_v<V, std::string>) {
                return List(v);
            } else {
                return Scalar(v);
            }
        },
        value);
}

}  // namespace

std::string Describe(const MCSettings& tree) {
    std::string text;
    for (std::size_t i = 0; i < tree.Size(); ++i) {
        const MCSetting& setting = tree.GetSettingAt(i);
        // Settings are joined by "; " with no trailing separator, in the tree's own order.
        text += (i ? "; " : "") + setting.GetName() + "=" + Value(setting.GetValue());
    }
    return text;
}

std::vector<std::string> Outcome::Trees() const {
    std::vector<std::string> trees;
    for (std::size_t i = 0; i < planner.Size(); ++i) {
        const MCSetting& setting = planner.GetSettingAt(i);
        // Only settings holding a subtree count as test trees.
        if (const MCSettings* tree = setting.GetListValue()) trees.push_back(setting.GetName() + ": " + Describe(*tree));
    }
    return trees;
}

std::string Outcome::Shared() const {
    MCSettings shared;
    for (std::size_t i = 0; i < planner.Size(); ++i) {
        const MCSetting& setting = planner.GetSettingAt(i);
        // This is the complement of Trees: every setting without a subtree.
        if (setting.GetListValue() == nullptr) shared.AddSetting(setting.GetName(), setting.GetValue());
    }
    return Describe(shared);
}

std::vector<std::string> Outcome::Warnings() const {
    std::vector<std::string> lines;
    for (const auto& warning : warnings) {
        // For example, an error with code 7 and arguments a and b reads "!7|a|b".
        std::string line = (warning.status.IsWarning() ? "" : "!") + std::to_string(warning.status.GetErrorCode());
        for (const auto& arg : warning.args) line += "|" + arg;
        lines.push_back(line);
    }
    return lines;
}

Outcome Translate(const Model& model, const MCVarList& vars, const CopyMap& copies) {
    Outcome outcome;
    NPARTranslator translator(model.Settings(), vars, outcome.planner, copies);
    outcome.status = translator.Translate();
    // Checks that the status Translate returns agrees with what GetStatus reports after the run.
    EXPECT_EQ(outcome.status, translator.GetStatus());
    outcome.warnings = translator.GetWarnings();
    return outcome;
}

}  // namespace config_test
