#include "host/present/UnreportedTests.h"

#include <map>

#include <pugixml.hpp>

namespace {

// Algorithm element counts by name, anywhere in the stored document.
std::map<std::string, int> ReportedCounts(const std::string& document) {
    std::map<std::string, int> counts;
    pugi::xml_document doc;
    if (!doc.load_string(document.c_str())) return counts;
    for (const pugi::xpath_node& node : doc.select_nodes("//Algorithm")) ++counts[node.node().attribute("name").value()];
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
