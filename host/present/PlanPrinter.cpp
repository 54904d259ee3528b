/*
 * Parses a plan given as XML and prints it for an analyst: shared settings first, then a table of
 * the planned tests, then the library's warnings and errors. The root must be <parameters>. Each
 * <settings> child of it is one test, and every other element child is a shared setting. Render
 * turns any setting element into one piece of text, recursing through nested settings and lists.
 * The other helpers look up a test's settings by their name attribute.
 */
#include "host/present/PlanPrinter.h"

#include <pugixml.hpp>

#include <set>
#include <stdexcept>

#include "host/present/ConditionTexts.h"
#include "host/present/MessageCatalogue.h"
#include "host/present/PlanWords.h"
#include "host/present/TextTable.h"

namespace {

std::string Render(pugi::xml_node node);

// Only element children count; each piece gets a "name=" prefix when it has a name attribute, and
// the pieces are joined by separator.
std::string RenderChildren(pugi::xml_node node, const char* separator) {
    std::string out;
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.attribute("name").value();
        out += (out.empty() ? "" : separator) + (name.empty() ? "" : name + "=") + Render(child);
    }
    return out;
}

// A setting's value as one piece of text: lists as "a;b", nested settings in braces.
std::string Render(pugi::xml_node node) {
    const std::string kind = node.name();
    if (kind == "settings") return "{" + RenderChildren(node, ", ") + "}";
    if (kind != "list") return node.text().get();
    std::string out;
    for (auto item : node.children()) {
        if (item.type() != pugi::node_element) continue;
        out += (out.empty() ? "" : ";") + (std::string(item.name()) == "settings" ? Render(item) : item.text().get());
    }
    // A list whose "of" attribute is "settings" is bracketed, so two nested settings come out as
    // "[{a=1};{b=2}]".
    return std::string(node.attribute("of").value()) == "settings" ? "[" + out + "]" : out;
}

std::string Setting(pugi::xml_node tree, const char* name) {
    for (auto child : tree.children())
        if (std::string(child.attribute("name").value()) == name) return Render(child);
    return "";
}

std::string FieldsOf(pugi::xml_node tree) {
    std::string fields;
    // List items joined by ";" are shown joined by ", ", so "age;income" becomes "age, income".
    for (char c : Setting(tree, "variableName")) fields += c == ';' ? std::string(", ") : std::string(1, c);
    const std::string group = Setting(tree, "groupVariableName");
    if (!group.empty()) fields += " by " + group;
    const std::string origin = Setting(tree, "originVariableName");
    if (!origin.empty()) fields += " (values of " + origin + ")";
    return fields;
}

std::string OptionsOf(pugi::xml_node tree) {
    std::vector<std::pair<std::string, std::string>> settings;
    for (auto child : tree.children())
        if (child.type() == pugi::node_element) settings.emplace_back(child.attribute("name").value(), Render(child));
    std::string out;
    for (const std::string& words : TestOptionsInWords(settings)) out += (out.empty() ? "" : ", ") + words;
    return out.empty() ? "no options" : out;
}

// Tests are numbered from 1, as the summary of a run numbers them.
std::string TestNumber(pugi::xml_node tree) {
    const std::string index = Setting(tree, "testIndex");
    try {
        // testIndex "0" prints as "1"; an index that stoll cannot read is shown unchanged.
        return std::to_string(std::stoll(index) + 1);
    } catch (const std::exception&) {
        return index;
    }
}

void PrintTests(std::ostream& out, pugi::xml_node root) {
    std::vector<std::vector<std::string>> rows;
    for (auto tree : root.children("settings")) {
        std::string algorithm = Setting(tree, "AlgorithmName");
        // Without an AlgorithmName setting, the test element's own name attribute labels the test.
        if (algorithm.empty()) algorithm = tree.attribute("name").value();
        // The Test cell holds the algorithm label and its display name on two lines.
        rows.push_back({TestNumber(tree), algorithm + "\n" + TestDisplayName(algorithm), FieldsOf(tree),
                        OptionsOf(tree)});
    }
    if (rows.empty()) {
        out << "No test would run.\n\n";
        return;
    }
    out << "Planned tests\n\n";
    PrintTable(out, {{"#", 3}, {"Test", 34}, {"Fields", 26}, {"Options", 36}}, rows);
    out << '\n';
}

void PrintGlobals(std::ostream& out, pugi::xml_node root) {
    std::string globals;
    for (auto child : root.children())
        if (child.type() == pugi::node_element && std::string(child.name()) != "settings")
            if (const std::string words = SharedSettingInWords(child.attribute("name").value(), Render(child)); !words.empty())
                globals += (globals.empty() ? "" : ", ") + words;
    if (!globals.empty()) out << "Settings: " << globals << "\n\n";
}

void PrintMessages(std::ostream& out, const std::vector<HostMessage>& messages) {
    if (messages.empty()) return;
    out << "Warnings\n\n";
    for (const auto& message : messages) {
        // Any type other than kMessageError is labelled a warning, and the numeric code follows
        // the text in brackets.
        const std::string line = std::string(message.type == kMessageError ? "Error" : "Warning") + ": " +
                                 MessageText(message.code, message.args) + " [" + std::to_string(message.code) + "]";
        PrintListItem(out, line);
    }
    out << '\n';
}

}  // namespace

void PrintPlan(std::ostream& out, const std::string& planXml, const std::vector<HostMessage>& messages) {
    pugi::xml_document doc;
    const auto parsed = doc.load_string(planXml.c_str());
    // Both structural checks throw before anything is written, so a bad plan leaves the output
    // stream untouched.
    if (!parsed)
        throw std::runtime_error(std::string("the plan is not well-formed XML: ") + parsed.description() +
                                 " at offset " + std::to_string(parsed.offset));
    const auto root = doc.child("parameters");
    if (!root) throw std::runtime_error("the plan has no <parameters> root element");
    PrintGlobals(out, root);
    PrintTests(out, root);
    PrintMessages(out, messages);
}
