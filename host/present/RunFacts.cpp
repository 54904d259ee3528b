/*
 * Builds the facts a report shows for one run from a parsed result document. ReadRunFacts reads
 * the run-wide levels and record counts and shortens labels when a limit is given. It then visits
 * the algorithms with the asked ones first. For each one it fills a TestFacts in three steps:
 * identity and notes, statistics and significances, then the decision. Once every test is read,
 * AdjustDecisions may recompute the reject/retain decisions from significances adjusted across all
 * tests. Each TestFacts points into the document's algorithm list, so the document must outlive
 * the returned RunFacts.
 */
#include "host/present/RunFacts.h"

#include <map>
#include <set>

#include "algcore/NumberText.h"
#include "host/present/AskedOrder.h"
#include "host/present/Comparisons.h"
#include "host/present/ConditionTexts.h"
#include "host/present/DisplayText.h"
#include "host/present/MessageCatalogue.h"

namespace {

// Codes whose parameter is a field's position, which the dictionary turns into its name.
bool NamesFieldByPosition(int code) {
    static const std::set<int> codes = {220204, 220304, 220714, 220715, 220815, 220915, 221004, 221114, 221115,
                                        221303, 221404, 221503, 221710, 221804, 221904, 222012, 222013, 222109,
                                        222110, 222217, 222218, 222317, 222318, 222404, 222504, 222604};
    return codes.count(code) > 0;
}

// Code whose parameter is a sample's position in the stepwise ordering.
constexpr int kIsolatedSample = 220013;

std::string NoteWords(const TestNote& note, const AlgorithmResult& result, const FieldDictionary& fields) {
    std::vector<std::string> params = note.params;
    // For the isolated-sample code, every parameter is renamed through the stepwise ordering.
    if (note.code == kIsolatedSample)
        for (auto& param : params) param = StepwiseSampleName(result, fields, param);
    if (NamesFieldByPosition(note.code))
        for (auto& param : params) {
            double index = 0;
            // A parameter that does not parse as a number, or matches no field in the dictionary,
            // stays as written.
            const auto found = ParseNumber(param, index) ? fields.names.find(static_cast<long>(index)) : fields.names.end();
            if (found != fields.names.end()) param = found->second;
        }
    return MessageText(note.code, params);
}

// Notes that only confirm that nothing is wrong ("0 cells (0%) have expected frequencies less than 5").
bool SaysAllIsWell(const TestNote& note) {
    // Only the helpMessage form whose first parameter is "0" counts; the same code with a non-zero
    // count remains a real note.
    return note.type == "helpMessage" && note.code == 220211 && !note.params.empty() && note.params[0] == "0";
}

struct StatisticRule {
    const char* name;
    const char* path;
};

// The statistic each test reports, by name; the rest report "TestStatistic" under a common name.
StatisticRule StatisticOf(const AlgorithmResult& result) {
    static const std::map<std::string, StatisticRule> rules = {
        {"OBinomial", {"k (first group)", "StatisticsResult/TestStatistic"}},
        {"OChiSquare", {"chi-square", "StatisticsResult/TestStatistic"}},
        {"ORuns", {"runs", "StatisticsResult/TestStatistic"}},
        {"OLilliefors", {"D", "StatisticsResult/TestStatistic"}},
        {"OWilcoxonSignedRanks", {"T+", "StatisticsResult/TestStatistic"}},
        {"RSign", {"positive differences", "StatisticsResult/TestStatistic"}},
        {"RWilcoxonSignedRanks", {"T+", "StatisticsResult/TestStatistic"}},
        {"RMcNemar", {"chi-square", "StatisticsResult/TestStatistic"}},
        {"RMarginalHomogeneity", {"MH", "StatisticsResult/TestStatistic"}},
        {"RCochransQ", {"Q", "StatisticsResult/TestStatistic"}},
        {"RFriedmansTwoWayByRanks", {"chi-square", "StatisticsResult/TestStatistic"}},
        {"RKendallsCoefficient", {"W", "StatisticsResult/KendallsW"}},
        {"IMannWhitneyU", {"U", "StatisticsResult/TestStatistic"}},
        {"IKolmogorovSmirnov", {"Z", "StatisticsResult/TestStatistic"}},
        {"IWaldWolfowitzRuns", {"runs (maximum)", "StatisticsResult/MaximumPossible/TestStatistic"}},
        {"IMoses", {"span (trimmed)", "StatisticsResult/TrimmedControlGroup/TestStatistic"}},
        {"IMedian", {"chi-square", "StatisticsResult/TestStatistic"}},
        {"IKruskalWallis", {"H", "StatisticsResult/TestStatistic"}},
        {"IJonckheereTerpstra", {"J", "StatisticsResult/TestStatistic"}},
    };
    // The one-sample Kolmogorov-Smirnov statistic is named D when the parameters come from the
    // sample, else Z, matching the Lilliefors kind that DecidingSignificance chooses for the same
    // condition.
    if (result.name == "OKolmogorovSmirnov")
        return {TableValue(result.element, "Condition/isUseSample") == "true" ? "D" : "Z", "StatisticsResult/TestStatistic"};
    const auto found = rules.find(result.name);
    // Unlisted tests report StatisticsResult/TestStatistic under the name "statistic".
    return found == rules.end() ? StatisticRule{"statistic", "StatisticsResult/TestStatistic"} : found->second;
}

MaybeNumber Cell(const AlgorithmResult& result, const std::string& path) {
    const auto text = TableValue(result.element, path);
    // A missing cell and text that is not a number both give nothing.
    return text ? ReadNumber(*text) : std::nullopt;
}

// The table that holds the deciding significance ("StatisticsResult/TrimmedControlGroup/").
std::string TableOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// A value of the deciding significance's own table, else of "StatisticsResult".
MaybeNumber NearCell(const AlgorithmResult& result, const std::string& table, const char* name) {
    // For a Moses test, for instance, the degrees of freedom are looked for under
    // StatisticsResult/TrimmedControlGroup/ first.
    if (auto value = Cell(result, table + name)) return value;
    return Cell(result, std::string("StatisticsResult/") + name);
}

const std::map<std::string, std::string>& SignificanceColumns() {
    // The keys are significance attribute names; the last path step of every deciding candidate is
    // one of them, so ColumnOf's lookup finds it.
    static const std::map<std::string, std::string> columns = {
        {"ExactSig2Tailed", "exact_2"},           {"ExactSig1Tailed", "exact_1"},
        {"AsymptoticSig2Tailed", "asymptotic_2"}, {"AsymptoticSig1Tailed", "asymptotic_1"},
        {"FisherExactSig", "fisher_exact"}};
    return columns;
}

std::string ColumnOf(const AlgorithmResult& result, const std::string& attribute) {
    if (result.name == "OLilliefors" && attribute == "AsymptoticSig2Tailed") return "monte_carlo";
    // The runs test keeps its one-sided lower tail under the two-tailed names.
    if (result.name == "IWaldWolfowitzRuns" && attribute == "AsymptoticSig2Tailed") return "asymptotic_1";
    if (result.name == "IWaldWolfowitzRuns" && attribute == "ExactSig2Tailed") return "exact_1";
    // Other attributes go through the shared map; at() throws std::out_of_range for a name that is
    // not a key.
    return SignificanceColumns().at(attribute);
}

void ReadSignificances(const AlgorithmResult& result, const std::string& table, TestFacts& facts) {
    std::set<std::string> seen;
    // The deciding table is read before StatisticsResult/, and seen keeps one value per attribute,
    // so a trimmed-group ExactSig1Tailed hides the untrimmed one. When the deciding table is
    // StatisticsResult/ itself, the second pass adds nothing. Within a pass, the order is the
    // map's alphabetical key order.
    for (const std::string& where : {table, std::string("StatisticsResult/")})
        for (const auto& [attribute, column] : SignificanceColumns()) {
            auto value = Cell(result, where + attribute);
            if (value && seen.insert(attribute).second) facts.significances.push_back({ColumnOf(result, attribute), value});
        }
    // The Monte Carlo bounds are always read from StatisticsResult.
    facts.monteCarloLower = Cell(result, "StatisticsResult/ConfidenceIntervalLowerBound");
    facts.monteCarloUpper = Cell(result, "StatisticsResult/ConfidenceIntervalUpperBound");
}

// Group codes of two-group and k-group tests ("Group0", "BoxPlotInfo/Group3"), by their names.
std::vector<std::string> GroupNames(const AlgorithmResult& result, long groupField, const FieldDictionary& fields) {
    std::vector<std::string> names;
    const auto categories = fields.categories.find(groupField);
    auto collect = [&](pugi::xml_node parent) {
        for (auto table : parent.children("StructuredTable")) {
            const std::string name = table.attribute("name").value();
            // Only tables named "Group" followed by nothing but digits count, such as Group0 or
            // Group12.
            if (name.rfind("Group", 0) != 0 || name.find_first_not_of("0123456789", 5) != std::string::npos) continue;
            const auto codes = TableValue(table, "GroupIndex");
            if (!codes) continue;
            std::string shown;
            // For "1;2" this yields "1" and "2" and stops once start passes the end, while an
            // empty GroupIndex yields one empty code.
            for (size_t start = 0; start <= codes->size();) {
                const size_t end = std::min(codes->find(';', start), codes->size());
                const std::string code = codes->substr(start, end - start);
                double index = 0;
                std::string label = code;
                // A code becomes its category label when the grouping field has labels and the
                // code is among them; otherwise the code itself is shown.
                if (categories != fields.categories.end() && ParseNumber(code, index))
                    if (auto found = categories->second.find(static_cast<long>(index)); found != categories->second.end())
                        label = found->second;
                shown += (shown.empty() ? "" : ";") + label;
                start = end + 1;
            }
            names.push_back(shown);
        }
    };
    collect(result.element);
    // When BoxPlotInfo is absent, the null node has no children and adds nothing.
    collect(result.element.find_child_by_attribute("StructuredTable", "name", "BoxPlotInfo"));
    return names;
}

void ReadIdentity(const AlgorithmResult& result, const FieldDictionary& fields, TestFacts& facts) {
    facts.key = result.name;
    facts.testName = TestDisplayName(result.name);
    facts.hypothesis = HypothesisText(result.conditionKey, result.placeholders, fields);
    facts.isEstimate = result.type == "confidence_interval";
    facts.fields = ConditionFields(result.conditionKey, result.placeholders, fields);
    // For independent samples with two condition fields, the second is the grouping field and is
    // moved out of the test fields; its index comes from the second placeholder.
    if (result.classification == "Independent_Samples" && facts.fields.size() == 2) {
        facts.groupField = facts.fields.back();
        facts.fields.pop_back();
        double index = -1;
        if (ParseNumber(result.placeholders[1], index)) facts.groups = GroupNames(result, static_cast<long>(index), fields);
    }
    for (const auto& note : result.notes)
        facts.notes.push_back({note.code, note.type, NoteWords(note, result, fields), SaysAllIsWell(note)});
}

void ReadStatistics(const AlgorithmResult& result, TestFacts& facts) {
    const StatisticRule rule = StatisticOf(result);
    facts.statisticName = rule.name;
    facts.statistic = Cell(result, rule.path);
    facts.n = Cell(result, "StatisticsResult/TotalN");
    const auto deciding = DecidingSignificance(result);
    // Without a deciding significance, the neighbouring values come from StatisticsResult/.
    const std::string table = deciding ? TableOf(deciding->path) : std::string("StatisticsResult/");
    facts.df = NearCell(result, table, "DegreeOfFreedom");
    facts.standardError = NearCell(result, table, "StandardError");
    facts.standardised = NearCell(result, table, "StandardTestStatistic");
    ReadSignificances(result, table, facts);
    if (deciding) {
        facts.sig = ReadNumber(deciding->value);
        facts.sigKind = deciding->kind;
        // The column is chosen by the attribute at the end of the deciding path, e.g.
        // "ExactSig2Tailed".
        facts.sigColumn = ColumnOf(result, deciding->path.substr(deciding->path.rfind('/') + 1));
    }
    for (const auto& row : Intervals(result))
        facts.estimates.push_back({row.method, ReadNumber(row.estimate), ReadNumber(row.lower), ReadNumber(row.upper)});
}

std::string FirstNote(const TestFacts& facts, const char* type) {
    for (const auto& note : facts.notes)
        if (note.type == type) return note.text;
    return "";
}

void Decide(const AlgorithmResult& result, TestFacts& facts) {
    if (facts.isEstimate) {
        // An estimate gets no decision; only when it produced no interval rows does the first
        // error note give the reason.
        if (facts.estimates.empty()) facts.reason = FirstNote(facts, "error");
        return;
    }
    // Any other decision, such as "unknown", marks the test failed, with the first error note as
    // its reason, or "" when there is none.
    if (result.decision != "reject" && result.decision != "retain") {
        facts.decision = "failed";
        facts.reason = FirstNote(facts, "error");
        return;
    }
    // A decision without a readable significance becomes "none"; a warning text W gives the reason
    // "the significance could not be computed: W".
    if (!facts.sig) {
        facts.decision = "none";
        const std::string warning = FirstNote(facts, "warning");
        facts.reason = "the significance could not be computed" + (warning.empty() ? "" : ": " + warning);
        return;
    }
    // From here on, a decision of reject or retain implies that sig is set, which AdjustDecisions
    // relies on.
    facts.decision = result.decision;
}

std::vector<std::size_t> Order(std::size_t count, const std::vector<std::size_t>& asked) {
    std::vector<std::size_t> order;
    std::vector<bool> taken(count, false);
    // Asked positions come first, skipping out-of-range ones and repeats; the rest follow in
    // ascending order. For count 4 and asked {2, 2, 7, 0}, the order is 2, 0, 1, 3.
    for (std::size_t k : asked)
        if (k < count && !taken[k]) order.push_back(k), taken[k] = true;
    for (std::size_t k = 0; k < count; ++k)
        if (!taken[k]) order.push_back(k);
    return order;
}

void AdjustDecisions(RunFacts& run) {
    if (run.adjustment == Adjustment::None) return;
    std::vector<std::optional<double>> raw;
    // Tests without reject or retain enter the adjustment as empty; for the others, Decide has
    // ensured that sig is set.
    for (const auto& test : run.tests) raw.push_back(test.decision == "reject" || test.decision == "retain" ? std::optional(test.sig->value) : std::nullopt);
    const auto adjusted = AdjustSignificances(raw, run.adjustment);
    for (std::size_t k = 0; k < run.tests.size(); ++k) {
        if (!adjusted[k]) continue;
        run.tests[k].adjustedSig = adjusted[k];
        // A test is rejected only when the level is strictly greater than its adjusted
        // significance: 0.05 against 0.04 rejects, 0.05 against 0.05 retains. Tests given no
        // adjusted value keep their decision.
        run.tests[k].decision = run.sigLevel > *adjusted[k] ? "reject" : "retain";
    }
}

FieldDictionary ShortenedLabels(FieldDictionary fields, std::size_t limit) {
    // A limit of std::string::npos means no shortening; fields is taken by value, so the
    // document's dictionary is untouched.
    if (limit == std::string::npos) return fields;
    for (auto& [index, name] : fields.names) name = ScreenLabel(name, limit);
    for (auto& [field, categories] : fields.categories)
        for (auto& [index, label] : categories) label = ScreenLabel(label, limit);
    return fields;
}

MaybeNumber Count(const ResultDocument& document, const char* name) {
    const auto counts = document.Root().child("DescriptiveModel").child("DescriptiveSummary").child("Counts");
    // A missing count attribute, or one that is not a number, gives nothing.
    return counts.attribute(name) ? ReadNumber(counts.attribute(name).value()) : std::nullopt;
}

}  // namespace

MaybeNumber ReadNumber(const std::string& text) {
    Number number;
    // A leading ">" marks a lower bound: ">0.2" gives text "0.2", value 0.2 and lowerBound set.
    const bool bound = !text.empty() && text[0] == '>';
    number.text = bound ? text.substr(1) : text;
    number.lowerBound = bound;
    if (!ParseNumber(number.text, number.value)) return std::nullopt;
    return number;
}

RunFacts ReadRunFacts(const ResultDocument& document, const FactOptions& options) {
    RunFacts run;
    run.adjustment = options.adjustment;
    const FieldDictionary fields = ShortenedLabels(document.Fields(), options.labelLimit);
    run.sigLevelText = document.TestsAttribute("sigLevel");
    // The text is kept as written, but sigLevel is left unchanged when that text is absent or not
    // a number.
    if (auto level = ReadNumber(run.sigLevelText)) run.sigLevel = level->value;
    run.confidenceLevel = document.TestsAttribute("confidenceLevel");
    run.monteCarloLevel = document.TestsAttribute("ksSimCILevel");
    run.missingTreatment = document.TestsAttribute("missingTreatment");
    run.recordsRead = Count(document, "totalCount");
    run.weightedRecords = Count(document, "totalFreq");
    run.droppedRecords = Count(document, "droppedCount");
    run.badWeightRecords = Count(document, "badWeightCount");
    const auto& algorithms = document.Algorithms();
    // Indices from AskedOrder come first, in that order, followed by the remaining algorithms in
    // document order.
    for (std::size_t k : Order(algorithms.size(), AskedOrder(options.plan, document))) {
        TestFacts facts;
        // number counts tests in display order from 1, while documentPosition is the test's
        // 1-based index in the document.
        facts.number = static_cast<int>(run.tests.size()) + 1;
        facts.result = &algorithms[k];
        facts.documentPosition = k + 1;
        // The three steps must run in this order: statistics need the deciding significance, and
        // Decide uses the notes and the sig filled before it.
        ReadIdentity(algorithms[k], fields, facts);
        ReadStatistics(algorithms[k], facts);
        Decide(algorithms[k], facts);
        run.tests.push_back(std::move(facts));
    }
    // Adjustment runs only after every test is read, because it looks at all raw significances
    // together.
    AdjustDecisions(run);
    return run;
}
