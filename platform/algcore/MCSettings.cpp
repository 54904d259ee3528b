/*
 * Holds named settings in insertion order, with nested trees boxed in MCSettingListValue so that a
 * settings tree can contain settings trees. Writers append, replace or remove by name, always
 * acting on the first match. Typed reads go through Lookup, which finds the first setting of a
 * name and converts its variant value with the settings_value functions or ToList. Each conversion
 * writes into a fresh local that is copied out only on success, so a failed read leaves the
 * caller's target as it was.
 */
#include "MCSettings.h"

#include <cmath>
#include <limits>

#include "NumberText.h"

// The default constructor makes an empty tree, so GetListValue on a default-constructed value has
// a tree to return.
MCSettingListValue::MCSettingListValue() : tree_(std::make_unique<MCSettings>()) {}
MCSettingListValue::MCSettingListValue(const MCSettings& tree) : tree_(std::make_unique<MCSettings>(tree)) {}
MCSettingListValue::MCSettingListValue(MCSettings&& tree)
    : tree_(std::make_unique<MCSettings>(std::move(tree))) {}
// Copying clones the whole nested tree, so the copy and the source share no settings.
MCSettingListValue::MCSettingListValue(const MCSettingListValue& other)
    : tree_(std::make_unique<MCSettings>(*other.tree_)) {}
MCSettingListValue::MCSettingListValue(MCSettingListValue&& other) noexcept
    : tree_(std::move(other.tree_)) {
    other.tree_ = nullptr;
}
MCSettingListValue& MCSettingListValue::operator=(const MCSettingListValue& other) {
    if (this != &other) tree_ = std::make_unique<MCSettings>(*other.tree_);
    return *this;
}
MCSettingListValue& MCSettingListValue::operator=(MCSettingListValue&& other) noexcept {
    tree_ = std::move(other.tree_);
    return *this;
}
MCSettingListValue::~MCSettingListValue() = default;

MCSetting::MCSetting(std::string name, MCSettingValue value, std::string extra)
    : name_(std::move(name)), value_(std::move(value)), extra_(std::move(extra)) {}

// Only a single nested tree is returned; a vector of trees gives null, like any scalar.
const MCSettings* MCSetting::GetListValue() const {
    const auto* tree = std::get_if<MCSettingListValue>(&value_);
    return tree != nullptr ? &tree->GetListValue() : nullptr;
}

void MCSettings::AddSetting(const std::string& name, MCSettingValue value) {
    // Names are not checked here, so adding an existing name appends a second setting, which
    // first-match reads never see.
    settings_.emplace_back(name, std::move(value));
}
void MCSettings::AddSetting(const std::string& name, const char* value) {
    // Wrapping the text in std::string selects the string alternative explicitly instead of
    // leaving the pointer to the variant's converting constructor.
    AddSetting(name, MCSettingValue(std::string(value)));
}
void MCSettings::AddSetting(const std::string& name, const MCSettings& tree) {
    AddSetting(name, MCSettingValue(MCSettingListValue(tree)));
}
void MCSettings::AddSetting(const std::string& name, const std::vector<MCSettings>& trees) {
    std::vector<MCSettingListValue> boxed;
    boxed.reserve(trees.size());
    // Each tree is deep-copied into its own box.
    for (const auto& tree : trees) boxed.emplace_back(tree);
    AddSetting(name, MCSettingValue(std::move(boxed)));
}
void MCSettings::AddNewSetting(const std::string& name, MCSettingValue value, const std::string& extra) {
    settings_.emplace_back(name, std::move(value), extra);
}
void MCSettings::AddNewSetting(const std::string& name, const char* value, const std::string& extra) {
    AddNewSetting(name, MCSettingValue(std::string(value)), extra);
}

void MCSettings::SetSetting(const std::string& name, MCSettingValue value) {
    for (auto& setting : settings_) {
        if (setting.GetName() == name) {
            // Only the value is replaced: the setting's extra string and its position are kept,
            // and later settings of the same name are untouched.
            setting.GetValue() = std::move(value);
            return;
        }
    }
    AddSetting(name, std::move(value));
}

bool MCSettings::RemoveSetting(const std::string& name) {
    for (auto it = settings_.begin(); it != settings_.end(); ++it) {
        if (it->GetName() == name) {
            settings_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> MCSettings::GetSettingNames() const {
    std::vector<std::string> names;
    names.reserve(settings_.size());
    for (const auto& setting : settings_) names.push_back(setting.GetName());
    return names;
}

// The pointer points into the settings vector, so adding settings may move the elements and
// invalidate it.
const MCSetting* MCSettings::FindSetting(const std::string& name) const {
    for (const auto& setting : settings_) {
        if (setting.GetName() == name) return &setting;
    }
    return nullptr;
}

namespace settings_value {

bool ToDouble(const MCSettingValue& value, double& out) {
    // An int32_t widens exactly to double; text is accepted only when ParseNumber accepts it.
    if (const auto* d = std::get_if<double>(&value)) return out = *d, true;
    if (const auto* i = std::get_if<int32_t>(&value)) return out = *i, true;
    if (const auto* s = std::get_if<std::string>(&value)) return ParseNumber(*s, out);
    return false;
}

bool ToInt(const MCSettingValue& value, int32_t& out) {
    if (const auto* i = std::get_if<int32_t>(&value)) return out = *i, true;
    double d = 0.0;
    if (!ToDouble(value, d)) return false;
    // The range test is written negated so that NaN, whose comparisons are all false, fails it.
    // Example: 3.0 gives 3, 3.5 fails the trunc test, 3e9 fails the range.
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) ||
        std::trunc(d) != d) {
        return false;
    }
    out = static_cast<int32_t>(d);
    return true;
}

bool ToBool(const MCSettingValue& value, bool& out) {
    if (const auto* b = std::get_if<bool>(&value)) return out = *b, true;
    if (const auto* s = std::get_if<std::string>(&value)) {
        std::string lower;
        // Only ASCII letters are lowered, so "TRUE" and "True" match while " true" with a space
        // does not.
        for (char c : *s) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        if (lower == "true" || lower == "1") return out = true, true;
        if (lower == "false" || lower == "0") return out = false, true;
        return false;
    }
    double d = 0.0;
    // Any non-zero number reads as true, e.g. 0.5 or -1.
    if (std::holds_alternative<double>(value) || std::holds_alternative<int32_t>(value)) {
        ToDouble(value, d);
        out = d != 0.0;
        return true;
    }
    return false;
}

bool ToText(const MCSettingValue& value, std::string& out) {
    if (const auto* s = std::get_if<std::string>(&value)) return out = *s, true;
    if (const auto* i = std::get_if<int32_t>(&value)) return out = std::to_string(*i), true;
    // Doubles are turned into text by ReplaceSep, as numeric category values are in the exporter.
    if (const auto* d = std::get_if<double>(&value)) return out = ReplaceSep(*d), true;
    if (const auto* b = std::get_if<bool>(&value)) return out = *b ? "true" : "false", true;
    return false;
}

}  // namespace settings_value

namespace {

// Reads a list of scalars element by element; a scalar reads as a one-element list.
template <typename T, typename Convert>
bool ToList(const MCSettingValue& value, std::vector<T>& out, Convert convert) {
    // Elements are gathered in a local list so that a failure partway leaves out unchanged.
    // Example: {"1", "x"} read as int32_t fails at "x".
    std::vector<T> result;
    auto take = [&](const MCSettingValue& element) {
        T item{};
        if (!convert(element, item)) return false;
        result.push_back(item);
        return true;
    };
    bool ok = std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // Nested trees are never read as lists of scalars.
            if constexpr (std::is_same_v<V, std::vector<MCSettingListValue>> ||
                          std::is_same_v<V, MCSettingListValue>) {
                return false;
            } else if constexpr (std::is_same_v<V, std::vector<bool>>) {
                // vector<bool> yields proxy references rather than bools, so each element is first
                // taken as a plain bool before being put in the variant.
                for (bool b : v) {
                    if (!take(MCSettingValue(b))) return false;
                }
                return true;
            } else if constexpr (requires { v.begin(); } && !std::is_same_v<V, std::string>) {
                for (const auto& element : v) {
                    if (!take(MCSettingValue(element))) return false;
                }
                return true;
            } else {
                // A scalar becomes a one-element list, e.g. int32_t 7 read as doubles gives {7.0}.
                return take(MCSettingValue(v));
            }
        },
        value);
    if (!ok) return false;
    out = std::move(result);
    return true;
}

template <typename T, typename Convert>
bool Lookup(const MCSettings& settings, const std::string& name, T& out, Convert convert) {
    const MCSetting* setting = settings.FindSetting(name);
    if (setting == nullptr) return false;
    // Converting into a fresh value keeps out as it was when the name is absent or the conversion
    // fails.
    T value{};
    if (!convert(setting->GetValue(), value)) return false;
    out = std::move(value);
    return true;
}

}  // namespace

bool MCSettings::GetSettingValByName(const std::string& name, double& out) const {
    return Lookup(*this, name, out, settings_value::ToDouble);
}
bool MCSettings::GetSettingValByName(const std::string& name, int32_t& out) const {
    return Lookup(*this, name, out, settings_value::ToInt);
}
bool MCSettings::GetSettingValByName(const std::string& name, bool& out) const {
    return Lookup(*this, name, out, settings_value::ToBool);
}
bool MCSettings::GetSettingValByName(const std::string& name, std::string& out) const {
    return Lookup(*this, name, out, settings_value::ToText);
}
bool MCSettings::GetSettingValByName(const std::string& name, std::vector<double>& out) const {
    return Lookup(*this, name, out, [](const MCSettingValue& v, std::vector<double>& o) {
        return ToList(v, o, settings_value::ToDouble);
    });
}
bool MCSettings::GetSettingValByName(const std::string& name, std::vector<int32_t>& out) const {
    return Lookup(*this, name, out, [](const MCSettingValue& v, std::vector<int32_t>& o) {
        return ToList(v, o, settings_value::ToInt);
    });
}
bool MCSettings::GetSettingValByName(const std::string& name, std::vector<std::string>& out) const {
    return Lookup(*this, name, out, [](const MCSettingValue& v, std::vector<std::string>& o) {
        return ToList(v, o, settings_value::ToText);
    });
}
bool MCSettings::GetSettingValByName(const std::string& name, MCSettings& out) const {
    return Lookup(*this, name, out, [](const MCSettingValue& v, MCSettings& o) {
        const auto* tree = std::get_if<MCSettingListValue>(&v);
        if (tree == nullptr) return false;
        // The nested tree is deep-copied into o.
        o = tree->GetListValue();
        return true;
    });
}
bool MCSettings::GetSettingValByName(const std::string& name, std::vector<MCSettings>& out) const {
    return Lookup(*this, name, out, [](const MCSettingValue& v, std::vector<MCSettings>& o) {
        const auto* trees = std::get_if<std::vector<MCSettingListValue>>(&v);
        if (trees == nullptr) return false;
        // The trees are appended to the fresh vector Lookup hands in, so the result holds exactly
        // the stored trees.
        for (const auto& tree : *trees) o.push_back(tree.GetListValue());
        return true;
    });
}
