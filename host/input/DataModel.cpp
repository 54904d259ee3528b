/*
 * Converts between the level and storage enums and their model-file names through two small pair
 * tables. It also finds a field definition by name. Lookups are exact, case-sensitive linear
 * scans.
 */
#include "host/input/DataModel.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<Level, std::string_view>, 3> kLevels{{
    {Level::Continuous, "continuous"}, {Level::Nominal, "nominal"}, {Level::Ordinal, "ordinal"}}};
constexpr std::array<std::pair<Storage, std::string_view>, 6> kStorages{{{Storage::Integer, "integer"},
                                                                          {Storage::Real, "real"},
                                                                          {Storage::String, "string"},
                                                                          {Storage::Date, "date"},
                                                                          {Storage::Time, "time"},
                                                                          {Storage::Timestamp, "timestamp"}}};

// Returns the name paired with key, or an empty view when the key has no entry.
template <typename Table, typename Key>
std::string_view NameOf(const Table& table, Key key) {
    for (const auto& [k, name] : table) {
        if (k == key) return name;
    }
    return {};
}

// Returns the key whose name matches exactly, so "Nominal" gives nothing; an unknown name gives
// nullopt.
template <typename Key, typename Table>
std::optional<Key> KeyOf(const Table& table, std::string_view name) {
    for (const auto& [k, n] : table) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace

std::string_view LevelName(Level level) { return NameOf(kLevels, level); }
std::string_view StorageName(Storage storage) { return NameOf(kStorages, storage); }
std::optional<Level> LevelFromName(std::string_view name) { return KeyOf<Level>(kLevels, name); }
std::optional<Storage> StorageFromName(std::string_view name) { return KeyOf<Storage>(kStorages, name); }

// Returns the first field with this name in column order, or nullptr.
FieldDefinition* DataModel::Find(std::string_view name) {
    for (FieldDefinition& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

const FieldDefinition* DataModel::Find(std::string_view name) const {
    // Reuses the non-const search, which only reads the fields.
    return const_cast<DataModel*>(this)->Find(name);
}
