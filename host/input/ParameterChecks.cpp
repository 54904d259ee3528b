#include "host/input/ParameterChecks.h"

#include <algorithm>

#include "algcore/MCSettings.h"
#include "host/cli/ParamShortcuts.h"
#include "host/cli/HostError.h"
#include "host/input/LevelRanges.h"
#include "algcore/NumberText.h"
#include "host/input/XmlText.h"

namespace {

// Walks without recursion, so that a hostile depth is reported rather than overflowing here.
class DocumentChecker : public pugi::xml_tree_walker {
public:
    DocumentChecker(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        // depth() is 0 for the root <parameters>; its settings are level 1.
        if (depth() > kMaxSettingsDepth) {
            throw InputError(PositionOf(node, text_, source_),
                             "the parameter document nests elements more than " + std::to_string(kMaxSettingsDepth) +
                                 " levels deep, the most it may");
        }
        if (depth() == 1) {
            CheckLevel(node);
            CheckEntry(node);
        }
        return true;
    }

private:
    void CheckLevel(const pugi::xml_node& node) const {
        const std::string name = node.attribute("name").value();
        double value = 0.0;
        if (!ParseNumber(node.text().get(), value)) return;  // not a number: the library refuses it
        if (const auto problem = LevelProblem(name, value)) {
            throw InputError(PositionOf(node, text_, source_),
                             "<" + std::string(node.name()) + " name=\"" + name + "\"> " + node.text().get() + " " + *problem);
        }
    }

    // A nested tree at the top is a test entry; a misspelt one would silently run nothing.
    void CheckEntry(const pugi::xml_node& node) const {
        if (std::string_view(node.name()) != "settings") return;
        const std::string name = node.attribute("name").value();
        const auto& valid = TestEntryNames();
        if (std::find(valid.begin(), valid.end(), name) != valid.end()) return;
        std::string names;
        for (const std::string& entry : valid) names += (names.empty() ? "" : ", ") + entry;
        throw InputError(PositionOf(node, text_, source_),
                         "unknown test entry <settings name=\"" + name + "\">; the test entries are " + names);
    }

    std::string_view text_;
    const std::string& source_;
};

}  // namespace

void CheckParameterDocument(const pugi::xml_document& doc, std::string_view text, const std::string& source) {
    DocumentChecker checker(text, source);
    pugi::xml_node root = doc.root();
    root.traverse(checker);
}
