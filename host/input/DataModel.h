#pragma once
// What the host knows about each input field before reading its values: measurement level,
// storage, labels, declared categories and user-missing values. Inferred from the CSV, then
// overridden by a model file and by command-line options.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/cli/HostError.h"

enum class Level { Continuous, Nominal, Ordinal };
enum class Storage { Integer, Real, String, Date, Time, Timestamp };

std::string_view LevelName(Level level);
std::string_view StorageName(Storage storage);
std::optional<Level> LevelFromName(std::string_view name);
std::optional<Storage> StorageFromName(std::string_view name);

inline bool IsCategorical(Level level) { return level != Level::Continuous; }
inline bool IsNumeric(Storage storage) { return storage != Storage::String; }

// A value written in a model file (a category or a user-missing value), kept as text until the
// field's storage is settled; `where` points at it for error texts.
struct DeclaredValue {
    std::string text;
    std::string label;
    SourcePosition where;
};

struct FieldDefinition {
    std::string name;
    std::string label;
    Level level = Level::Continuous;
    Storage storage = Storage::Real;
    std::vector<DeclaredValue> categories;  // non-empty: the complete category order
    std::vector<DeclaredValue> missing;     // user-missing values
    SourcePosition declaredAt;              // the model file's entry, when there is one
    bool levelDeclared = false;             // the model file gives the level or the storage
};

struct DataModel {
    std::vector<FieldDefinition> fields;  // in the data file's column order
    std::string weightField;        // frequency weight, empty when none

    FieldDefinition* Find(std::string_view name);
    const FieldDefinition* Find(std::string_view name) const;
};
