#pragma once
// The check every test that writes a result document makes of it: it parses as XML, and no
// numeric value in it is infinite or not a number (a value that cannot be represented is an
// error or "__MISSING__", never "inf").

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace document_check {

inline bool NotANumberText(std::string_view text) {
    for (std::string_view word : {"inf", "-inf", "+inf", "nan", "-nan", "infinity", "-infinity"}) {
        if (text.size() == word.size()) {
            bool same = true;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
                if (c != word[i]) same = false;
            }
            if (same) return true;
        }
    }
    return false;
}

// Every attribute, and every ";"-separated piece of one, that spells an infinity or a NaN.
class NonFiniteFinder : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        for (pugi::xml_attribute attribute : node.attributes()) {
            std::string_view value = attribute.value();
            std::size_t start = 0;
            while (start <= value.size()) {
                const std::size_t end = std::min(value.find(';', start), value.size());
                if (NotANumberText(value.substr(start, end - start))) {
                    found = std::string("<") + node.name() + " " + attribute.name() + "=\"" + attribute.value() + "\">";
                    return false;
                }
                start = end + 1;
            }
        }
        return true;
    }
    std::string found;
};

inline ::testing::AssertionResult WellFormedDocument(const std::string& text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        return ::testing::AssertionFailure() << "the document does not parse: " << parsed.description() << " at byte "
                                             << parsed.offset;
    }
    NonFiniteFinder finder;
    pugi::xml_node root = doc.root();
    root.traverse(finder);
    if (!finder.found.empty()) return ::testing::AssertionFailure() << "a number is not finite: " << finder.found;
    return ::testing::AssertionSuccess();
}

}  // namespace document_check
