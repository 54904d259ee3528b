#pragma once
// The distinct texts of a column in the order they first appear, each with its index: a text
// column is kept as one int32 code per row and this dictionary.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

class TextDictionary {
public:
    TextDictionary() = default;
    TextDictionary(TextDictionary&&) = default;
    TextDictionary& operator=(TextDictionary&&) = default;

    std::int32_t Add(std::string_view text) {
        const auto found = ids_.find(text);
        if (found != ids_.end()) return found->second;
        const auto id = static_cast<std::int32_t>(texts_.size());
        // A deque never moves its strings, so the keys viewing them stay valid.
        ids_.emplace(texts_.emplace_back(text), id);
        return id;
    }
    std::size_t Size() const { return texts_.size(); }
    const std::string& Text(std::int32_t id) const { return texts_[static_cast<std::size_t>(id)]; }

private:
    std::deque<std::string> texts_;
    std::unordered_map<std::string_view, std::int32_t> ids_;
};
