#pragma once
// The distinct texts of a column in the order they first appear, each with its index: a text
// column is kept as one int32 code per row and this dictionary.

#include <array>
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
        // A column of few categories is looked up without hashing, one cell after another.
        if (texts_.size() <= kFew) {
            for (std::size_t id = 0; id < texts_.size(); ++id) {
                if (SameShortText(few_[id], text)) return static_cast<std::int32_t>(id);
            }
            return Insert(text);
        }
        const auto found = ids_.find(text);
        return found != ids_.end() ? found->second : Insert(text);
    }
    std::size_t Size() const { return texts_.size(); }
    const std::string& Text(std::int32_t id) const { return texts_[static_cast<std::size_t>(id)]; }

private:
    static constexpr std::size_t kFew = 8;

    // Byte by byte: categories are short, and a call to memcmp costs more than their bytes.
    static bool SameShortText(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }

    std::int32_t Insert(std::string_view text) {
        const auto id = static_cast<std::int32_t>(texts_.size());
        // A deque never moves its strings, so the views of them stay valid.
        const std::string& kept = texts_.emplace_back(text);
        ids_.emplace(kept, id);
        if (texts_.size() <= kFew) few_[texts_.size() - 1] = kept;
        return id;
    }

    std::deque<std::string> texts_;
    std::array<std::string_view, kFew> few_{};
    std::unordered_map<std::string_view, std::int32_t> ids_;
};
