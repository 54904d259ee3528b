/*
 * Reorders a result document's tests so they follow the plan the user wrote. AskedOrder parses the
 * plan XML and, for each settings tree under parameters, compares two things with each result: the
 * tree's name (passed through ResultName) against the result's name, and the tree's first field
 * against the first field named by the result's condition. SettingText and the plan-side
 * FirstField read the field from the tree; the result-side FirstField reads it through
 * ConditionFields, so both sides are compared as field names.
 */
#include "host/present/AskedOrder.h"

#include <pugixml.hpp>

#include "host/present/ConditionTexts.h"
#include "host/present/UnreportedTests.h"

namespace {

// Finds the child carrying name="name"; a list element holds its value in its first child. A
// missing setting is a null pugixml node, whose name and text read as empty strings, so the result
// is "".
std::string SettingText(pugi::xml_node tree, const char* name) {
    const auto setting = tree.find_child_by_attribute("name", name);
    if (std::string(setting.name()) == "list") return setting.first_child().text().get();
    return setting.text().get();
}

// The field a planned test runs on first; a copy of an ordinal field stands for its source.
std::string FirstField(pugi::xml_node tree) {
    const std::string origin = SettingText(tree, "originVariableName");
    // An empty origin setting, including one that is absent, falls back to the plain variable
    // name.
    return origin.empty() ? SettingText(tree, "variableName") : origin;
}

std::string FirstField(const AlgorithmResult& result, const FieldDictionary& fields) {
    // Empty when the result's condition key has no hypothesis text of its own, so such a result
    // only matches a tree whose first field is also empty.
    const auto names = ConditionFields(result.conditionKey, result.placeholders, fields);
    return names.empty() ? "" : names.front();
}

}  // namespace

std::vector<std::size_t> AskedOrder(const std::string& planXml, const ResultDocument& document) {
    std::vector<std::size_t> order;
    pugi::xml_document plan;
    // An empty or unparsable plan returns an empty vector, not a list of positions.
    if (planXml.empty() || !plan.load_string(planXml.c_str())) return order;
    const auto& algorithms = document.Algorithms();
    // Marks results already claimed, so two trees of the same test on the same field take two
    // different results.
    std::vector<bool> taken(algorithms.size(), false);
    for (pugi::xml_node tree : plan.child("parameters").children("settings")) {
        const std::string name = ResultName(tree.attribute("name").value());
        const std::string field = FirstField(tree);
        for (std::size_t k = 0; k < algorithms.size(); ++k) {
            // Greedy: a tree takes the first unclaimed result that matches, and the break stops it
            // from claiming more. Example: trees A(x), B(y) over results B(y), A(x), C(z) give 1,
            // 0, then 2 from the loop below.
            if (taken[k] || algorithms[k].name != name || FirstField(algorithms[k], document.Fields()) != field) continue;
            taken[k] = true;
            order.push_back(k);
            break;
        }
    }
    // Results no tree claimed keep their document order after the claimed ones, so every position
    // appears exactly once.
    for (std::size_t k = 0; k < algorithms.size(); ++k)
        if (!taken[k]) order.push_back(k);
    return order;
}
