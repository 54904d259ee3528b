// From the analysis variable list (which holds the unencoded copies as variables of their own)
// to the host's fields: each variable's position among the exported fields, a copy taking the
// position of the field it was copied from.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "algcore/MCVarList.h"

class FieldIndexMap {
public:
    FieldIndexMap(const MCVarList& vars, const std::map<std::string, std::string>& copies);

    // Input indices of the exported (non-copy) variables, in list order.
    const std::vector<int32_t>& ExportedIndices() const { return exported_; }
    int32_t ExportedCount() const { return static_cast<int32_t>(exported_.size()); }
    // Position among the exported fields of the variable named so; none for a copy or a stranger.
    std::optional<int32_t> ExportedPosition(const std::string& name) const;
    bool IsCopy(int32_t input) const { return copies_.count(input) != 0; }
    std::optional<int32_t> Map(int32_t input) const;
    // Maps a field index written in decimal; false when the text is not a known index.
    bool MapText(const std::string& text, int32_t& mapped, bool& copy) const;

private:
    std::vector<int32_t> exported_;
    std::map<std::string, int32_t> positions_;
    std::map<int32_t, int32_t> map_;
    std::set<int32_t> copies_;
};

// Splits a ";"-joined text (an empty text has no items).
std::vector<std::string> SplitList(const std::string& text);
std::string JoinList(const std::vector<std::string>& items);
