/*
 * Builds the field numbering the host sees from the variable list and the field-to-copy map.
 * Non-copy variables get consecutive exported positions in list order, and each copy variable
 * takes the position of the field it was copied from. The constructor fills all four tables in two
 * passes, and the lookups only read them. SplitList and JoinList convert between a ";"-joined text
 * and its items.
 */
#include "FieldIndexMap.h"

#include <charconv>

FieldIndexMap::FieldIndexMap(const MCVarList& vars, const std::map<std::string, std::string>& copies) {
    // Inverts `copies` so that a variable's name tells both whether it is a copy and which field
    // it copies.
    std::map<std::string, std::string> sourceOfCopy;
    for (const auto& [field, copy] : copies) sourceOfCopy[copy] = field;
    for (int32_t i = 0; i < vars.Size(); ++i) {
        const std::string& name = vars.GetVarAt(i)->GetName();
        if (sourceOfCopy.count(name) != 0) {
            copies_.insert(i);
            continue;
        }
        // Example: with vars A, $_A, B, where $_A copies A, A gets position 0 and B gets position
        // 1, and $_A is only recorded in copies_.
        positions_[name] = static_cast<int32_t>(exported_.size());
        map_[i] = static_cast<int32_t>(exported_.size());
        exported_.push_back(i);
    }
    // Runs after the first pass so that every source position is known, even for a copy listed
    // before its source; a copy whose source is not exported gets no map_ entry, so Map returns
    // nothing for it.
    for (int32_t i : copies_) {
        auto source = positions_.find(sourceOfCopy[vars.GetVarAt(i)->GetName()]);
        if (source != positions_.end()) map_[i] = source->second;
    }
}

std::optional<int32_t> FieldIndexMap::ExportedPosition(const std::string& name) const {
    auto found = positions_.find(name);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

std::optional<int32_t> FieldIndexMap::Map(int32_t input) const {
    auto found = map_.find(input);
    if (found == map_.end()) return std::nullopt;
    return found->second;
}

bool FieldIndexMap::MapText(const std::string& text, int32_t& mapped, bool& copy) const {
    int32_t input = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), input);
    // Rejects text with anything after the digits: "12x" or "12 " returns false and leaves
    // `mapped` and `copy` untouched.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    auto target = Map(input);
    if (!target) return false;
    mapped = *target;
    copy = IsCopy(input);
    return true;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::size_t start = 0;
    // Every ";" ends an item, so "a;;b" gives "a", "", "b" and a trailing ";" gives a last empty
    // item.
    for (std::size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1) {
        items.push_back(text.substr(start, end - start));
    }
    items.push_back(text.substr(start));
    return items;
}

std::string JoinList(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) text += ';';
        text += items[i];
    }
    return text;
}
