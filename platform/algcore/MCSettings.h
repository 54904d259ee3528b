// An ordered, copyable tree of named settings. Names may repeat and insertion order holds.
//
// The typed look-ups read the first setting of a name and return false, leaving the target
// unchanged, when the name is absent or its value cannot be read as the asked type. A value
// is read across types only where nothing is lost: a number as a double or (when whole) as an
// integer, a text that is wholly a number as a number, a number or a boolean as a text
// ("%.15g", "true"/"false"), a number or the texts "true"/"false"/"1"/"0" as a boolean, and a
// single value as a one-element list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class MCSettings;

// The deepest nesting of elements below the root that a parameter document may have. Settings
// trees are copied and destroyed recursively, so their depth is bounded where they are read;
// real documents nest a handful of levels.
inline constexpr int kMaxSettingsDepth = 64;

// Holds a nested settings tree by value (deep copies).
class MCSettingListValue {
public:
    MCSettingListValue();
    explicit MCSettingListValue(const MCSettings& tree);
    explicit MCSettingListValue(MCSettings&& tree);
    MCSettingListValue(const MCSettingListValue& other);
    MCSettingListValue(MCSettingListValue&& other) noexcept;
    MCSettingListValue& operator=(const MCSettingListValue& other);
    MCSettingListValue& operator=(MCSettingListValue&& other) noexcept;
    ~MCSettingListValue();

    const MCSettings& GetListValue() const { return *tree_; }
    MCSettings& GetListValue() { return *tree_; }

private:
    std::unique_ptr<MCSettings> tree_;
};

using MCSettingValue =
    std::variant<double, int32_t, bool, std::string, std::vector<double>, std::vector<int32_t>,
                 std::vector<bool>, std::vector<std::string>, MCSettingListValue,
                 std::vector<MCSettingListValue>>;

class MCSetting {
public:
    MCSetting(std::string name, MCSettingValue value, std::string extra = {});

    const std::string& GetName() const { return name_; }
    const MCSettingValue& GetValue() const { return value_; }
    MCSettingValue& GetValue() { return value_; }
    const std::string& GetExtra() const { return extra_; }
    // The nested tree when the value is one, otherwise null.
    const MCSettings* GetListValue() const;

private:
    std::string name_;
    MCSettingValue value_;
    std::string extra_;
};

class MCSettings {
public:
    MCSettings() = default;

    void AddSetting(const std::string& name, MCSettingValue value);
    void AddSetting(const std::string& name, const char* value);
    void AddSetting(const std::string& name, const MCSettings& tree);
    void AddSetting(const std::string& name, const std::vector<MCSettings>& trees);
    // As AddSetting, with the host's third string kept beside the value.
    void AddNewSetting(const std::string& name, MCSettingValue value, const std::string& extra);
    void AddNewSetting(const std::string& name, const char* value, const std::string& extra);
    // Replaces the value of the first setting of that name, or adds one.
    void SetSetting(const std::string& name, MCSettingValue value);
    // Removes the first setting of that name; false when there is none.
    bool RemoveSetting(const std::string& name);

    std::size_t Size() const { return settings_.size(); }
    bool Empty() const { return settings_.empty(); }
    const MCSetting& GetSettingAt(std::size_t index) const { return settings_.at(index); }
    std::vector<std::string> GetSettingNames() const;
    const MCSetting* FindSetting(const std::string& name) const;
    bool HasSetting(const std::string& name) const { return FindSetting(name) != nullptr; }

    bool GetSettingValByName(const std::string& name, double& out) const;
    bool GetSettingValByName(const std::string& name, int32_t& out) const;
    bool GetSettingValByName(const std::string& name, bool& out) const;
    bool GetSettingValByName(const std::string& name, std::string& out) const;
    bool GetSettingValByName(const std::string& name, std::vector<double>& out) const;
    bool GetSettingValByName(const std::string& name, std::vector<int32_t>& out) const;
    bool GetSettingValByName(const std::string& name, std::vector<std::string>& out) const;
    bool GetSettingValByName(const std::string& name, MCSettings& out) const;
    bool GetSettingValByName(const std::string& name, std::vector<MCSettings>& out) const;

private:
    std::vector<MCSetting> settings_;
};

// Conversions used by the look-ups, shared with code that reads an MCSettingValue directly.
namespace settings_value {
bool ToDouble(const MCSettingValue& value, double& out);
bool ToInt(const MCSettingValue& value, int32_t& out);
bool ToBool(const MCSettingValue& value, bool& out);
bool ToText(const MCSettingValue& value, std::string& out);
}  // namespace settings_value
