/*
 * Parses a stored result document once and exposes it as plain records. The constructor loads the
 * XML and requires StatXML/Extension/NPAROutput. It reads the DataDictionary into names and
 * category labels keyed by field index. It turns each Algorithm under NonParametricTests into an
 * AlgorithmResult with its condition, placeholders and warning notes. The free functions then walk
 * an algorithm's nested StructuredTables by slash-separated paths, pick the significance a test
 * decided on from a per-test list of candidates, and gather confidence-interval rows. Each
 * AlgorithmResult holds a node into doc_, so those nodes are usable only while the ResultDocument
 * lives.
 */
#include "host/present/ResultDocument.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// For example, "a;b;" gives "a", "b" and a trailing "" (three parts), which getline alone would
// drop; empty text gives no parts.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::stringstream stream{std::string(text)};
    while (std::getline(stream, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

pugi::xml_node NamedChild(pugi::xml_node parent, const char* element, const std::string& name) {
    return parent.find_child_by_attribute(element, "name", name.c_str());
}

// Category values of a string field carry a backslash before ";" and before a backslash.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash keeps the next character as is, so "a\;b" becomes "a;b"; a lone backslash at
        // the end is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

FieldDictionary ReadFields(pugi::xml_node dictionary) {
    FieldDictionary fields;
    for (auto field : dictionary.children("DataField")) {
        // A field without an index attribute is filed under -1.
        const long index = field.attribute("index").as_llong(-1);
        fields.names[index] = field.attribute("name").value();
        for (auto value : field.children("Value")) {
            const auto label = value.attribute("displayValue");
            // A non-empty displayValue wins; otherwise the raw value is shown unescaped.
            const std::string shown = label && *label.value() ? label.value() : Unescape(value.attribute("value").value());
            fields.categories[index][value.attribute("index").as_llong(-1)] = shown;
        }
    }
    return fields;
}

std::vector<TestNote> ReadNotes(pugi::xml_node algorithm) {
    std::vector<TestNote> notes;
    // Each child table of WarningMessages is one note; attributes other than code, type and
    // paramNum become parameters in document order.
    for (auto message : NamedChild(algorithm, "StructuredTable", "WarningMessages").children("StructuredTable")) {
        TestNote note;
        for (auto attribute : message.children("Attribute")) {
            const std::string name = attribute.attribute("name").value();
            const std::string value = attribute.attribute("value").value();
            // atoi gives 0 for a code that is not a number.
            if (name == "code") note.code = std::atoi(value.c_str());
            else if (name == "type") note.type = value;
            else if (name != "paramNum") note.params.push_back(value);
        }
        notes.push_back(note);
    }
    return notes;
}

AlgorithmResult ReadAlgorithm(pugi::xml_node element) {
    AlgorithmResult result;
    result.name = element.attribute("name").value();
    result.type = element.attribute("type").value();
    result.classification = element.attribute("classification").value();
    result.decision = element.attribute("decision").value();
    result.element = element;
    for (auto attribute : NamedChild(element, "StructuredTable", "Condition").children("Attribute")) {
        const std::string name = attribute.attribute("name").value();
        if (name == "ConditionKey") result.conditionKey = attribute.attribute("value").value();
        else if (name.size() > 1 && name[0] == '%') result.placeholders.push_back(attribute.attribute("value").value());
    }
    result.notes = ReadNotes(element);
    return result;
}

struct Candidate {
    const char* path;
    const char* kind;
};

// Where each test keeps the significance its decision used, first match wins.
const std::vector<Candidate>& Candidates(const std::string& algorithm) {
    // Unlisted algorithms use the single asymptotic two-sided candidate in standard; RSign and
    // IMannWhitneyU try the exact significance before the asymptotic one.
    static const std::vector<Candidate> exactFirst = {{"StatisticsResult/ExactSig2Tailed", "exact, 2-sided"},
                                                      {"StatisticsResult/AsymptoticSig2Tailed", "asymptotic, 2-sided"}};
    static const std::map<std::string, std::vector<Candidate>> rules = {
        // the binomial test decides on the asymptotic significance even when an exact one is shown
        {"OBinomial",
         {{"StatisticsResult/AsymptoticSig2Tailed", "asymptotic, 2-sided"},
          {"StatisticsResult/AsymptoticSig1Tailed", "asymptotic, 1-sided"}}},
        {"RSign", exactFirst},
        {"IMannWhitneyU", exactFirst},
        {"IWaldWolfowitzRuns",
         {{"StatisticsResult/MaximumPossible/AsymptoticSig2Tailed", "asymptotic, 1-sided, maximum number of runs"}}},
        {"IMoses", {{"StatisticsResult/TrimmedControlGroup/ExactSig1Tailed", "exact, 1-sided, trimmed control group"}}},
        {"IMedian",
         {{"StatisticsResult/FisherExactSig", "exact (Fisher)"},
          {"StatisticsResult/YatesContinuityCorrection/AsymptoticSig2Tailed", "asymptotic, Yates-corrected"},
          {"StatisticsResult/AsymptoticSig2Tailed", "asymptotic"}}},
        {"OLilliefors", {{"StatisticsResult/AsymptoticSig2Tailed", "Monte Carlo"}}},
    };
    static const std::vector<Candidate> standard = {{"StatisticsResult/AsymptoticSig2Tailed", "asymptotic, 2-sided"}};
    const auto found = rules.find(algorithm);
    return found == rules.end() ? standard : found->second;
}

// An interval row needs an Estimate; a missing bound is written as "__MISSING__" and the row is
// still kept.
std::optional<IntervalRow> Interval(pugi::xml_node table, const std::string& method) {
    const auto estimate = TableValue(table, "Estimate");
    if (!estimate) return std::nullopt;
    return IntervalRow{method, *estimate, TableValue(table, "Asymptotic/Lower").value_or("__MISSING__"),
                       TableValue(table, "Asymptotic/Upper").value_or("__MISSING__")};
}

}  // namespace

ResultDocument::ResultDocument(const std::string& text) {
    // load_string parses into doc_, which owns every node handed out later.
    const auto parsed = doc_.load_string(text.c_str());
    if (!parsed)
        throw std::runtime_error(std::string("the result document is not well-formed XML: ") + parsed.description() +
                                 " at offset " + std::to_string(parsed.offset));
    const auto output = doc_.child("StatXML").child("Extension").child("NPAROutput");
    if (!output) throw std::runtime_error("the result document has no StatXML/Extension/NPAROutput element");
    fields_ = ReadFields(output.child("DataDictionary"));
    // When NonParametricTests is absent, tests_ is a null pugixml node: no algorithms are read,
    // and TestsAttribute returns "".
    tests_ = output.child("NonParametricTests");
    for (auto algorithm : tests_.children("Algorithm")) algorithms_.push_back(ReadAlgorithm(algorithm));
}

std::string ResultDocument::TestsAttribute(const char* name) const { return tests_.attribute(name).value(); }

std::optional<std::string> TableValue(pugi::xml_node algorithm, std::string_view path) {
    const auto steps = Split(path, '/');
    pugi::xml_node table = algorithm;
    // Every step but the last names a nested StructuredTable, and the last names the Attribute.
    // For "StatisticsResult/MaximumPossible/AsymptoticSig2Tailed", two tables are descended. A
    // missing step leaves a null node, which stops the walk.
    for (size_t k = 0; k + 1 < steps.size() && table; ++k) table = NamedChild(table, "StructuredTable", steps[k]);
    const auto attribute = table ? NamedChild(table, "Attribute", steps.back()) : pugi::xml_node();
    if (!attribute) return std::nullopt;
    return std::string(attribute.attribute("value").value());
}

std::vector<std::vector<std::string>> SimpleTableRows(pugi::xml_node algorithm, std::string_view path) {
    const auto steps = Split(path, '/');
    pugi::xml_node table = algorithm;
    for (size_t k = 0; k + 1 < steps.size() && table; ++k) table = NamedChild(table, "StructuredTable", steps[k]);
    table = table ? NamedChild(table, "SimpleTable", steps.back()) : pugi::xml_node();
    std::vector<std::vector<std::string>> rows;
    // Each Row's text is one ";"-separated record, split like paths, so a trailing ";" yields an
    // empty last cell.
    for (auto row : table.children("Row")) rows.push_back(Split(row.text().get(), ';'));
    return rows;
}

std::optional<Significance> DecidingSignificance(const AlgorithmResult& result) {
    // Estimates and tests whose decision is "unknown" have no deciding significance.
    if (result.type != "hypothesis_test" || result.decision == "unknown") return std::nullopt;
    // The first candidate whose attribute exists wins, whatever its text, so "__MISSING__" or a
    // bound like ">0.2" is returned as is.
    for (const auto& candidate : Candidates(result.name)) {
        if (auto value = TableValue(result.element, candidate.path)) {
            std::string kind = candidate.kind;
            // With the sample's own mean and deviation the normal test's significance is Lilliefors'.
            if (result.name == "OKolmogorovSmirnov" && TableValue(result.element, "Condition/isUseSample") == "true")
                kind = "Lilliefors correction";
            return Significance{*value, kind, candidate.path};
        }
    }
    return std::nullopt;
}

std::vector<IntervalRow> Intervals(const AlgorithmResult& result) {
    std::vector<IntervalRow> rows;
    // Each of the three methods adds a row only if its table carries an Estimate, so a result gets
    // zero to three rows.
    if (result.name == "OEstimateConfidenceInterval") {
        const std::pair<const char*, const char*> methods[] = {
            {"ClopperPearson", "Clopper-Pearson (exact)"}, {"Jeffreys", "Jeffreys"}, {"ProfileLikelihood", "Profile likelihood"}};
        for (const auto& [table, method] : methods)
            if (auto row = Interval(NamedChild(result.element, "StructuredTable", table), method)) rows.push_back(*row);
    } else if (result.name == "RHodgesLehmannEstimatePairs" || result.name == "IHodgesLehmannEstimateGroups") {
        if (auto row = Interval(NamedChild(result.element, "StructuredTable", "StatisticsResult"), "Hodges-Lehmann"))
            rows.push_back(*row);
    }
    // Algorithms other than these three give no rows.
    return rows;
}
