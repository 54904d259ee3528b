#include "host/present/UnreportedTests.h"

#include <map>
#include <string_view>

#include <pugixml.hpp>

namespace {

// The end of a markup section that may hold a "<" which starts no tag (a comment, CDATA or a
// processing instruction), or `at` when none starts there.
std::size_t SkipSection(std::string_view text, std::size_t at) {
    const std::pair<std::string_view, std::string_view> sections[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const auto& [open, close] : sections) {
        if (text.compare(at, open.size(), open) != 0) continue;
        const std::size_t end = text.find(close, at + open.size());
        return end == std::string_view::npos ? text.size() : end + close.size();
    }
    return at;
}

// The value of attribute `name` in the start tag at `at` (quotes respected, the predefined
// entities replaced).
std::string AttributeValue(std::string_view text, std::size_t at, std::string_view name) {
    std::size_t i = text.find_first_of(" \t\r\n/>", at);
    while (i < text.size() && text[i] != '>') {
        const std::size_t equals = text.find('=', i);
        const std::size_t quote = text.find_first_of("\"'", equals);
        if (equals == std::string_view::npos || quote == std::string_view::npos) break;
        const std::size_t close = text.find(text[quote], quote + 1);
        if (close == std::string_view::npos) break;
        const std::size_t nameStart = text.find_first_not_of(" \t\r\n", i);
        std::string_view attribute = text.substr(nameStart, equals - nameStart);
        attribute = attribute.substr(0, attribute.find_last_not_of(" \t\r\n") + 1);
        if (attribute == name) {
            pugi::xml_document decoded;
            const std::string wrapped = "<a v=" + std::string(text.substr(quote, close - quote + 1)) + "/>";
            return decoded.load_string(wrapped.c_str()) ? decoded.first_child().attribute("v").value() : "";
        }
        i = close + 1;
    }
    return "";
}

// Algorithm element counts by name, anywhere in the stored document. The document is scanned
// for start tags rather than parsed into a tree: it may describe a million categories, and only
// its results' names are wanted here.
std::map<std::string, int> ReportedCounts(const std::string& document) {
    std::map<std::string, int> counts;
    const std::string_view text(document);
    constexpr std::string_view kTag = "<Algorithm";
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t skipped = SkipSection(text, at);
        if (skipped != at) {
            at = skipped - 1;
            continue;
        }
        if (text.compare(at, kTag.size(), kTag) != 0 || at + kTag.size() >= text.size()) continue;
        const char after = text[at + kTag.size()];
        if (after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '/' || after == '>') {
            ++counts[AttributeValue(text, at, "name")];
        }
    }
    return counts;
}

}  // namespace

std::string ResultName(const std::string& planned) {
    for (const char* shared : {"OKolmogorovSmirnov", "OLilliefors"}) {
        if (planned.rfind(shared, 0) == 0) return shared;
    }
    return planned;
}

std::vector<std::string> UnreportedTests(const std::string& planXml, const std::string& document) {
    std::vector<std::string> missing;
    pugi::xml_document plan;
    if (planXml.empty() || !plan.load_string(planXml.c_str())) return missing;
    std::map<std::string, int> reported = ReportedCounts(document);
    for (pugi::xml_node tree : plan.child("parameters").children("settings")) {
        const std::string name = tree.attribute("name").value();
        if (reported[ResultName(name)] > 0) {
            --reported[ResultName(name)];
        } else {
            missing.push_back(name);
        }
    }
    return missing;
}
