/*
 * Validates a parsed parameter document against the resolved data before the library reads it.
 * CheckParameterDocument checks the root name, then walks every node with DocumentCheck. For each
 * element below the root, for_each checks that items fit their list's kind, that settings are
 * named and that scalar values parse as their kind. For direct children of <parameters>, it also
 * checks that settings naming fields name columns of the data. The first problem throws InputError
 * at the element's position, which ends the walk.
 */
#include "host/input/ParameterCheck.h"

#include <charconv>
#include <cstdint>

#include "algcore/NumberText.h"
#include "host/cli/FieldOverrides.h"
#include "host/input/XmlText.h"

namespace {

// Line breaks count as blanks too; an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool IsWholeNumber(std::string_view text) {
    // A plus before anything but a minus is dropped, so "+7" passes and "+-7" fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    // Parsing into a 32-bit integer makes from_chars fail on "2147483648", which keeps the range
    // in the message true.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// What is wrong with `text` as a value of `kind`, or "" when nothing is.
std::string ValueProblem(std::string_view kind, std::string_view text) {
    // Values are trimmed first, so " 3 " passes as an int. Kinds other than double, int and bool,
    // such as string, always pass.
    const std::string_view value = Trim(text);
    double number = 0;
    if (kind == "double" && !ParseNumber(value, number)) return "is not a finite number";
    if (kind == "int" && !IsWholeNumber(value)) return "is not a whole number between -2147483648 and 2147483647";
    if (kind == "bool" && value != "true" && value != "false") return "is neither true nor false";
    return "";
}

// The settings that name fields of the data.
const char* const kFieldSettings[] = {"oneSampleVariables", "relatedVariables", "independentVariables", "groupVariable", "caseIDField"};

bool IsScalarKind(std::string_view kind) { return kind == "string" || kind == "double" || kind == "int" || kind == "bool"; }

class DocumentCheck : public pugi::xml_tree_walker {
public:
    DocumentCheck(std::string_view text, const std::string& source, const ResolvedData& data) : text_(text), source_(source), data_(data) {}

    // Returning true continues the walk; every fault throws instead.
    bool for_each(pugi::xml_node& node) override {
        // The root is <parameters>; other elements than settings are the library's to judge.
        if (node.type() != pugi::node_element || depth() == 0) return true;
        const std::string_view kind = node.name();
        const std::string_view parent = node.parent().name();
        // Children of a <list> are judged as its items, so items need no name attribute.
        if (parent == "list") CheckItem(node, node.parent());
        else if ((kind == "list" || kind == "settings" || IsScalarKind(kind)) && node.attribute("name").value()[0] == '\0')
            Fail(node, "<" + std::string(kind) + "> has no name attribute");
        // A list with no of attribute reads of as "" and fails here.
        if (kind == "list") CheckListKind(node);
        // An <item> is not a scalar kind; its value is checked by CheckItem against the list's of
        // kind instead.
        if (IsScalarKind(kind)) CheckValue(node, Describe(node), kind, node.text().get());
        // Only settings directly under <parameters> are checked for field names; nested settings
        // are not.
        if (node.parent() == node.root().first_child()) CheckFields(node);
        return true;
    }

private:
    std::string_view text_;
    const std::string& source_;
    const ResolvedData& data_;

    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& problem) const { throw InputError(PositionOf(node, text_, source_), problem); }

    // Gives <int name="alpha"> for a named element, <item> for an unnamed one.
    std::string Describe(const pugi::xml_node& node) const {
        const pugi::xml_attribute name = node.attribute("name");
        return name ? "<" + std::string(node.name()) + " name=\"" + name.value() + "\">" : "<" + std::string(node.name()) + ">";
    }

    void CheckValue(const pugi::xml_node& node, const std::string& what, std::string_view kind, std::string_view value) const {
        const std::string problem = ValueProblem(kind, value);
        if (!problem.empty()) Fail(node, what + " holds " + Quoted(std::string(value)) + ", which " + problem);
    }

    void CheckListKind(const pugi::xml_node& list) const {
        const std::string_view of = list.attribute("of").value();
        if (!IsScalarKind(of) && of != "settings") Fail(list, Describe(list) + " needs of=\"string\", \"double\", \"int\", \"bool\" or \"settings\", not " + Quoted(std::string(of)));
    }

    // A list of="settings" expects <settings> children. Other lists expect <item>s whose text is
    // checked as the list's kind, so items of a string list always pass.
    void CheckItem(const pugi::xml_node& node, const pugi::xml_node& list) const {
        const std::string_view of = list.attribute("of").value();
        const std::string_view expected = of == "settings" ? "settings" : "item";
        if (node.name() != expected) Fail(node, "<" + std::string(node.name()) + "> in " + Describe(list) + " (expected <" + std::string(expected) + ">)");
        if (expected == "item") CheckValue(node, "an <item> of " + Describe(list), of, node.text().get());
    }

    // Field names of the analysis must be columns of the data.
    void CheckFields(const pugi::xml_node& node) const {
        // A list setting has each of its <item>s checked; any other setting has its own text
        // checked.
        const std::string_view name = node.attribute("name").value();
        for (const char* setting : kFieldSettings) {
            if (name != setting) continue;
            if (std::string_view(node.name()) == "list") {
                for (const pugi::xml_node& item : node.children("item")) CheckField(item, Trim(item.text().get()));
            } else {
                CheckField(node, Trim(node.text().get()));
            }
        }
    }

    void CheckField(const pugi::xml_node& node, std::string_view field) const {
        // An empty name is not looked up and passes.
        if (field.empty() || data_.Find(field) != nullptr) return;
        // For an item, the message names its list, which carries the setting's name.
        Fail(node, Describe(node.name() == std::string_view("item") ? node.parent() : node) + ": " + NotAColumn(std::string(field), data_.fileName, data_.columnNames));
    }
};

}  // namespace

void CheckParameterDocument(const pugi::xml_document& doc, std::string_view text, const std::string& source, const ResolvedData& data) {
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "parameters") throw InputError(PositionOf(root, text, source), "the root element must be <parameters>, not <" + std::string(root.name()) + ">");
    DocumentCheck check(text, source, data);
    // The cast is needed because pugixml's traverse is non-const; the walker only reads the
    // document.
    pugi::xml_document& walked = const_cast<pugi::xml_document&>(doc);
    walked.traverse(check);
}
