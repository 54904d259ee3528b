// Texts get ids in the order they first appear, whether the dictionary still holds few texts
// (looked up one by one) or many (looked up by hash), and across the step from one to the other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/TextDictionary.h"

namespace {

TEST(TextDictionary, IdsFollowFirstAppearanceAcrossFewAndMany) {
    // Texts that differ only in length or in their last byte, then more than a handful.
    const std::vector<std::string> texts = {"a", "aa", "ab", "b", "", "aaa", "ba", "x y", "a\"", "10", "1", "0.5", "NA"};
    for (const std::size_t distinct : {std::size_t{3}, std::size_t{8}, std::size_t{9}, texts.size()}) {
        SCOPED_TRACE(distinct);
        TextDictionary dictionary;
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < distinct; ++i) EXPECT_EQ(dictionary.Add(texts[i]), static_cast<std::int32_t>(i)) << texts[i];
            // Backwards too, so that a text is met again after every other one.
            for (std::size_t i = distinct; i-- > 0;) EXPECT_EQ(dictionary.Add(texts[i]), static_cast<std::int32_t>(i)) << texts[i];
        }
        ASSERT_EQ(dictionary.Size(), distinct);
        for (std::size_t i = 0; i < distinct; ++i) EXPECT_EQ(dictionary.Text(static_cast<std::int32_t>(i)), texts[i]);
        // A moved dictionary finds its texts as before.
        TextDictionary moved = std::move(dictionary);
        for (std::size_t i = 0; i < distinct; ++i) EXPECT_EQ(moved.Add(texts[i]), static_cast<std::int32_t>(i)) << texts[i];
        EXPECT_EQ(moved.Add("new"), static_cast<std::int32_t>(distinct));
    }
}

}  // namespace
