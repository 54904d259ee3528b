// Reading the parameter document into settings. The document is checked as a whole: one
// malformed element refuses it, so that no analysis runs on half of what the user asked for.
#include <charconv>
#include <cmath>
#include <string_view>

#include "MCSettingsFactory.h"
#include "PeerCodes.h"
#include "algcore/NumberText.h"

namespace algpeer {

namespace {

// Strips spaces, tabs, CR and LF from both ends, so " 12 \n" becomes "12"; all-blank text gives an
// empty view.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool IsBlank(const char* text) { return Trim(text).empty(); }

// Only elements and blank text may sit between settings.
bool OnlyElementsAndBlanks(pugi::xml_node parent) {
    // Comments and other non-text nodes are ignored; only non-blank text or CDATA fails.
    for (auto child : parent.children()) {
        bool text = child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata;
        if (text && !IsBlank(child.value())) return false;
    }
    return true;
}

// The character data of a scalar element, which must hold no elements.
bool ScalarText(pugi::xml_node node, std::string& text) {
    for (auto child : node.children()) {
        if (child.type() == pugi::node_element) return false;
        // Text and CDATA pieces are joined in order, skipping any other nodes between them.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    // Infinite or NaN results are refused even when ParseNumber accepts them.
    return ParseNumber(Trim(text), out) && std::isfinite(out);
}

bool ParseInt(std::string_view text, int32_t& out) {
    text = Trim(text);
    // from_chars rejects a leading '+', so one is stripped here, and "+7" reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole trimmed text must be consumed and fit int32_t, so "12x" and "3000000000" both
    // fail.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Only lowercase true and false are accepted; "1" and "True" fail.
    if (text != "true" && text != "false") return false;
    out = text == "true";
    return true;
}

bool ReadScalar(std::string_view kind, const std::string& text, MCSettingValue& value) {
    // String values are kept exactly as given, untrimmed.
    if (kind == "string") return value = text, true;
    if (kind == "double") {
        double number = 0.0;
        return ParseDouble(text, number) && (value = number, true);
    }
    if (kind == "int") {
        int32_t number = 0;
        return ParseInt(text, number) && (value = number, true);
    }
    if (kind == "bool") {
        bool flag = false;
        return ParseBool(text, flag) && (value = flag, true);
    }
    // An unknown element name for a scalar refuses the whole document.
    return false;
}

// `depth` is the nesting of `parent` below the document's root; deeper documents are refused
// before anything recurses past kMaxSettingsDepth.
bool ReadTree(pugi::xml_node parent, MCSettings& out, int depth);

template <typename T>
bool ReadItems(pugi::xml_node list, std::string_view kind, std::vector<T>& items) {
    for (auto item : list.children()) {
        // Non-element children are skipped here; ReadList has already refused non-blank text.
        if (item.type() != pugi::node_element) continue;
        std::string text;
        MCSettingValue value;
        if (std::string_view(item.name()) != "item" || !ScalarText(item, text) ||
            !ReadScalar(kind, text, value)) {
            return false;
        }
        // ReadList pairs each kind with its T, so ReadScalar stored a T and std::get finds it.
        items.push_back(std::get<T>(value));
    }
    return true;
}

bool ReadTreeList(pugi::xml_node list, std::vector<MCSettings>& trees, int depth) {
    for (auto child : list.children()) {
        if (child.type() != pugi::node_element) continue;
        MCSettings tree;
        // Each list entry is a nested tree one level deeper, so depth keeps counting through
        // lists.
        if (std::string_view(child.name()) != "settings" || !ReadTree(child, tree, depth + 1)) return false;
        trees.push_back(std::move(tree));
    }
    return true;
}

template <typename T>
bool AddItems(pugi::xml_node node, std::string_view kind, const std::string& name, MCSettings& out) {
    std::vector<T> items;
    if (!ReadItems(node, kind, items)) return false;
    // An empty list still adds a setting, with no items.
    out.AddSetting(name, std::move(items));
    return true;
}

bool ReadList(pugi::xml_node node, const std::string& name, MCSettings& out, int depth) {
    if (!OnlyElementsAndBlanks(node)) return false;
    // A missing "of" attribute reads as empty text and is refused below.
    std::string_view kind = node.attribute("of").value();
    if (kind == "string") return AddItems<std::string>(node, kind, name, out);
    if (kind == "double") return AddItems<double>(node, kind, name, out);
    if (kind == "int") return AddItems<int32_t>(node, kind, name, out);
    if (kind == "bool") return AddItems<bool>(node, kind, name, out);
    if (kind != "settings") return false;
    std::vector<MCSettings> trees;
    if (!ReadTreeList(node, trees, depth)) return false;
    out.AddSetting(name, trees);
    return true;
}

bool ReadSetting(pugi::xml_node node, MCSettings& out, int depth) {
    std::string name = node.attribute("name").value();
    std::string_view kind = node.name();
    // Every setting needs a non-empty name, and the depth limit is checked again here.
    if (name.empty() || depth > kMaxSettingsDepth) return false;
    if (kind == "list") return ReadList(node, name, out, depth);
    if (kind == "settings") {
        MCSettings tree;
        // A nested settings element is passed the same depth, because ReadTree adds one for its
        // children.
        if (!ReadTree(node, tree, depth)) return false;
        out.AddSetting(name, tree);
        return true;
    }
    std::string text;
    MCSettingValue value;
    if (!ScalarText(node, text) || !ReadScalar(kind, text, value)) return false;
    out.AddSetting(name, std::move(value));
    return true;
}

bool ReadTree(pugi::xml_node parent, MCSettings& out, int depth) {
    // Checked before any recursion, with the root at depth 0 and its settings at 1.
    if (depth > kMaxSettingsDepth || !OnlyElementsAndBlanks(parent)) return false;
    for (auto child : parent.children()) {
        if (child.type() == pugi::node_element && !ReadSetting(child, out, depth + 1)) return false;
    }
    return true;
}

}  // namespace

uint32_t MCSettingsFactory::MakeModelSettings(const hostsvc::XMLDocument& doc, MCSettings& settings,
                                              int32_t* status) {
    MCSettings read;
    auto root = doc.getRootElement();
    // The root must be named parameters; any other root counts as malformed.
    if (!doc.isValid() || root.getName() != "parameters" || !ReadTree(root.node(), read, 0)) {
        if (status != nullptr) *status = kBadParameterDocument;
        return 1;
    }
    // `read` collects everything first, and appending only after the last check is what leaves
    // settings unchanged on failure.
    for (std::size_t i = 0; i < read.Size(); ++i) {
        const MCSetting& setting = read.GetSettingAt(i);
        settings.AddSetting(setting.GetName(), setting.GetValue());
    }
    return 0;
}

}  // namespace algpeer
