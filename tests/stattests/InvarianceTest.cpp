// Properties every test must have, checked over one table of test entries: scaling the data by a
// power of two leaves decisions and significances unchanged; permuting the records leaves the
// results unchanged; a record of weight w counts as w copies of it; swapping two category labels
// (or the order of related fields) changes no two-sided significance. Each entry runs through
// the translation and the planner, as the host's parameters would. A new test is one line of
// kLines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "algcore/MCSettings.h"
#include "algcore/MCVarList.h"
#include "algcore/XMLElement.h"
#include "config/NPARTranslator.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

namespace {

enum class Family { OneSample, Related, Independent };

enum Property : unsigned {
    kScale = 1u << 0,
    kPermute = 1u << 1,
    kWeights = 1u << 2,
    kSwap = 1u << 3,
    kAll = kScale | kPermute | kWeights | kSwap,
    // With categories taken from the data, the first record names the first category: a
    // permutation may swap which one is tested first, leaving the two-sided result alone.
    kFirstRecordNamesTheCategory = 1u << 4,
};

// The table's fields, by column.
enum Column : std::size_t { kC1, kC2, kC3, kB1, kB2, kB3, kK, kG, kG2, kW, kO1, kO2, kN, kColumns };
const char* const kNames[kColumns] = {"c1", "c2", "c3", "b1", "b2", "b3", "k", "g", "g2", "w", "o1", "o2", "n"};
constexpr std::size_t kContinuous[] = {kC1, kC2, kC3};

using Options = std::vector<std::pair<std::string, MCSettingValue>>;

struct Line {
    const char* entry;
    Family family;
    std::vector<std::string> fields;
    const char* group;  // independent samples only
    Options options;
    unsigned properties;
    // The categorical column whose labels 0 and 1 are swapped (kColumns: the related fields are
    // reversed instead).
    std::size_t swapped = kColumns;
};

const Line kLines[] = {
    // One sample. Options keep every hypothesis free of the data's unit (test value 0, sample
    // parameters, cut points from the data).
    {"OBinomial", Family::OneSample, {"b1"}, "", {{"testProbability", 0.5}}, kAll | kFirstRecordNamesTheCategory, kB1},
    {"OBinomial", Family::OneSample, {"c1"}, "", {{"contVarClassFormation", std::string("sampleMidPoint")},
                                                   {"isDoClopperPearson", true}, {"isDoJeffreys", true},
                                                   {"isDoProfileLikelihood", true}},
     kScale | kPermute | kWeights},
    {"OChiSquare", Family::OneSample, {"k"}, "", {}, kAll, kK},
    // The runs test's hypothesis is the record order itself.
    {"ORuns", Family::OneSample, {"c1"}, "", {{"contVarClassFormation", std::string("cutPointMedian")}}, kScale},
    {"OKolmogorovSmirnovNormal", Family::OneSample, {"c1"}, "", {{"isUseSample", true}}, kScale | kPermute | kWeights},
    {"OKolmogorovSmirnovUniform", Family::OneSample, {"c1"}, "", {{"isUseSample", true}},
     kScale | kPermute | kWeights},
    {"OKolmogorovSmirnovExponential", Family::OneSample, {"c3"}, "", {{"isUseSample", true}},
     kScale | kPermute | kWeights},
    {"OLillieforsNormal", Family::OneSample, {"c1"}, "", {{"nsample", 2000}, {"seed", 7}},
     kScale | kPermute | kWeights},
    {"OLillieforsUniform", Family::OneSample, {"c1"}, "", {{"nsample", 2000}, {"seed", 7}},
     kScale | kPermute | kWeights},
    {"OLillieforsExponential", Family::OneSample, {"c3"}, "", {{"nsample", 2000}, {"seed", 7}},
     kScale | kPermute | kWeights},
    // Counts: the Poisson family has no scale, so only the record order and weights may not matter.
    {"OKolmogorovSmirnovPoisson", Family::OneSample, {"n"}, "", {{"isUseSample", true}}, kPermute | kWeights},
    {"OWilcoxonSignedRanks", Family::OneSample, {"c1"}, "", {{"userSpecifyTestValue", true}, {"testValue", 0.0}},
     kScale | kPermute | kWeights},
    // Related samples.
    {"RCochransQ", Family::Related, {"b1", "b2", "b3"}, "", {}, kAll | kFirstRecordNamesTheCategory},
    {"RFriedmansTwoWayByRanks", Family::Related, {"c1", "c2", "c3"}, "", {}, kAll},
    {"RKendallsCoefficient", Family::Related, {"c1", "c2", "c3"}, "", {}, kAll},
    {"RSign", Family::Related, {"c1", "c2"}, "", {}, kAll},
    {"RWilcoxonSignedRanks", Family::Related, {"c1", "c2"}, "", {}, kAll},
    // An estimate in the data's unit, whose sign follows the order of the fields.
    {"RHodgesLehmannEstimatePairs", Family::Related, {"c1", "c2"}, "", {}, kScale | kPermute | kWeights},
    {"RMcNemar", Family::Related, {"b1", "b2"}, "", {}, kAll | kFirstRecordNamesTheCategory},
    {"RMarginalHomogeneity", Family::Related, {"o1", "o2"}, "", {}, kAll},
    // Independent samples.
    {"IMannWhitneyU", Family::Independent, {"c1"}, "g2", {}, kAll, kG2},
    {"IKruskalWallis", Family::Independent, {"c1"}, "g", {}, kAll, kG},
    {"IKolmogorovSmirnov", Family::Independent, {"c1"}, "g2", {}, kAll, kG2},
    {"IWaldWolfowitzRuns", Family::Independent, {"c1"}, "g2", {}, kAll, kG2},
    {"IKMedian", Family::Independent, {"c1"}, "g", {}, kAll, kG},
    // The groups' order is the alternative's: swapping two groups changes the hypothesis.
    {"IJonckheereTerpstra", Family::Independent, {"c1"}, "g", {}, kScale | kPermute | kWeights},
    // The first group is the control group: swapping the groups changes the hypothesis.
    {"IMoses", Family::Independent, {"c1"}, "g2", {}, kScale | kPermute | kWeights},
    {"IHodgesLehmannEstimateIndependent", Family::Independent, {"c1"}, "g2", {}, kScale | kPermute | kWeights},
};

// A fixed table: continuous values with ties (two decimals), related pairs that differ, and
// categorical fields holding every category.
std::vector<std::vector<double>> BaseRows(bool weighted) {
    std::mt19937 random(20261213);
    std::normal_distribution<double> normal(0.0, 1.0);
    const auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 40; ++i) {
        std::vector<double> row(kColumns);
        row[kC1] = rounded(0.3 + normal(random));
        row[kC2] = rounded(row[kC1] + 0.4 + 0.6 * normal(random));
        row[kC3] = rounded(std::fabs(1.5 * normal(random)));
        row[kB1] = static_cast<double>(random() % 2);
        row[kB2] = static_cast<double>((i % 3 == 0) ? 1 - row[kB1] : random() % 2);
        row[kB3] = static_cast<double>(i % 2);
        row[kK] = static_cast<double>(i % 4 == 3 ? random() % 4 : i % 4);
        row[kG] = static_cast<double>(i % 3);
        row[kG2] = static_cast<double>(i % 2);
        if (row[kG2] == 1.0) row[kC1] = rounded(row[kC1] + 0.5);
        row[kW] = weighted ? static_cast<double>(1 + random() % 3) : 1.0;
        // Ordered ratings of three levels, the second shifted up for a third of the cases.
        row[kO1] = static_cast<double>(i % 3);
        row[kO2] = static_cast<double>(std::min(2, i % 3 + (i % 3 == 1 ? 1 : 0)));
        row[kN] = static_cast<double>((i * 7) % 5 + (i % 4 == 0 ? 2 : 0));
        rows.push_back(row);
    }
    return rows;
}

void AddVariables(MCVarList& list) {
    for (std::size_t c : kContinuous) list.AddNewVar(fixtures::Continuous(kNames[c]));
    for (std::size_t c : {kB1, kB2, kB3}) list.AddNewVar(fixtures::Numeric(kNames[c], 2));
    list.AddNewVar(fixtures::Numeric(kNames[kK], 4));
    list.AddNewVar(fixtures::Numeric(kNames[kG], 3));
    list.AddNewVar(fixtures::Numeric(kNames[kG2], 2));
    list.SetFreqWeightVariable(list.AddNewVar(fixtures::Continuous(kNames[kW])));
    for (std::size_t c : {kO1, kO2}) list.AddNewVar(fixtures::Numeric(kNames[c], 3, true));
    list.AddNewVar(fixtures::Continuous(kNames[kN]));
}

// The host's parameters for one entry, as the parameter document would give them.
MCSettings ModelSettings(const Line& line, const std::vector<std::string>& fields) {
    static const std::map<Family, std::pair<const char*, const char*>> kFamilyKeys = {
        {Family::OneSample, {"oneSampleVariables", "isAutomaticallyOneSample"}},
        {Family::Related, {"relatedVariables", "isAutomaticallyRelated"}},
        {Family::Independent, {"independentVariables", "isAutomaticallyIndependent"}},
    };
    const auto& [fieldKey, marker] = kFamilyKeys.at(line.family);
    MCSettings model;
    model.AddSetting(fieldKey, fields);
    if (line.family == Family::Independent) model.AddSetting("groupVariable", std::vector<std::string>{line.group});
    model.AddSetting("sigLevel", 0.05);
    model.AddSetting("confidenceLevel", 0.95);
    model.AddSetting("ksSimCILevel", 99.0);
    model.AddSetting(marker, false);
    MCSettings entry;
    entry.AddSetting("isSelected", true);
    for (const auto& [name, value] : line.options) entry.AddSetting(name, value);
    model.AddSetting(line.entry, entry);
    return model;
}

// Every result element of one run, in order, flattened to "path = value" pairs.
using Flat = std::vector<std::pair<std::string, std::string>>;

void Flatten(const XMLElement& element, const std::string& path, Flat& out) {
    if (element.IsText()) {
        out.emplace_back(path + "#text", element.GetTextValue());
        return;
    }
    const std::string* name = element.GetAttribute("name");
    const std::string here = path + "/" + element.GetTag() + (name != nullptr ? "[" + *name + "]" : "");
    for (const auto& [attribute, value] : element.GetAttributes()) out.emplace_back(here + "@" + attribute, value);
    for (const auto& child : element.GetChildren()) Flatten(*child, here, out);
}

Flat RunEntry(const Line& line, const std::vector<std::vector<double>>& rows, std::vector<std::string> fields) {
    MCVarList list;
    AddVariables(list);
    const MCSettings model = ModelSettings(line, fields);
    const std::map<std::string, std::string> noCopies;
    MCSettings planned;
    NPARTranslator translator(model, list, planned, noCopies);
    EXPECT_TRUE(translator.Translate().IsOK()) << line.entry;
    fixtures::VectorSource source(rows);
    NPARPlanner planner(planned, list);
    EXPECT_TRUE(planner.Execute(source, 0).IsOK()) << line.entry;
    Flat flat;
    for (const auto& result : planner.GetDefaultWorker()->GetResults()) Flatten(*result, "", flat);
    for (const auto& worker : planner.GetWorkers()) {
        for (const auto& result : worker->GetResults()) Flatten(*result, "", flat);
    }
    EXPECT_FALSE(flat.empty()) << line.entry << ": no result";
    return flat;
}

// The decisions and significances: what no change of unit or label may move.
Flat Significances(const Flat& flat) {
    Flat kept;
    for (const auto& [path, value] : flat) {
        // The attribute's own name, the last "[...]" of its path.
        const std::size_t open = path.rfind('[');
        const std::string name = open == std::string::npos ? "" : path.substr(open + 1, path.find(']', open) - open - 1);
        const bool decision = path.ends_with("@decision");
        const bool significance = path.ends_with("@value") && name.find("Sig") != std::string::npos;
        if (decision || significance) kept.emplace_back(path, value);
    }
    return kept;
}

bool NumbersNear(const std::string& a, const std::string& b, double relative) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    if (a.empty() || b.empty() || *endA != '\0' || *endB != '\0') return false;
    return std::fabs(x - y) <= relative * std::max(std::fabs(x), std::fabs(y)) + 1e-300;
}

// Values equal, or numbers (also inside ";"-joined lists) within `relative`.
bool ValuesAgree(const std::string& a, const std::string& b, double relative) {
    if (a == b) return true;
    std::size_t i = 0, j = 0;
    while (i <= a.size() && j <= b.size()) {
        const std::size_t ei = std::min(a.find(';', i), a.size());
        const std::size_t ej = std::min(b.find(';', j), b.size());
        const std::string pa = a.substr(i, ei - i), pb = b.substr(j, ej - j);
        if (pa != pb && !NumbersNear(pa, pb, relative)) return false;
        if ((ei == a.size()) != (ej == b.size())) return false;
        if (ei == a.size()) return true;
        i = ei + 1;
        j = ej + 1;
    }
    return false;
}

void ExpectAgree(const Flat& expected, const Flat& actual, double relative, const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, actual[i].first) << what;
        EXPECT_TRUE(ValuesAgree(expected[i].second, actual[i].second, relative))
            << what << ": " << expected[i].first << " was " << expected[i].second << ", now " << actual[i].second;
    }
}

std::string Describe(const Line& line) {
    std::string text = line.entry;
    for (const auto& field : line.fields) text += " " + field;
    return text;
}

// Summation order and weights change the last bits of sums and means, never more.
constexpr double kRoundingTolerance = 1e-9;

void PrintTo(const Line& line, std::ostream* out) { *out << Describe(line); }

class Invariance : public testing::TestWithParam<Line> {};

TEST_P(Invariance, ScalingByAPowerOfTwoKeepsDecisionsAndSignificances) {
    const Line& line = GetParam();
    if (!(line.properties & kScale)) GTEST_SKIP() << "the hypothesis depends on the unit";
    const auto rows = BaseRows(false);
    const Flat base = Significances(RunEntry(line, rows, line.fields));
    for (int power : {-40, -1, 37}) {
        auto scaled = rows;
        for (auto& row : scaled) {
            for (std::size_t c : kContinuous) row[c] = std::ldexp(row[c], power);
        }
        // Scaling by 2^k is exact, so is every statistic built from ranks, ratios or standardised
        // values: the significances agree to the last digit.
        ExpectAgree(base, Significances(RunEntry(line, scaled, line.fields)), 0.0,
                    Describe(line) + " scaled by 2^" + std::to_string(power));
    }
}

TEST_P(Invariance, PermutingTheRecordsKeepsTheResults) {
    const Line& line = GetParam();
    if (!(line.properties & kPermute)) GTEST_SKIP() << "the record order is the hypothesis";
    const auto rows = BaseRows(true);
    const auto kept = [&line](const Flat& flat) {
        return (line.properties & kFirstRecordNamesTheCategory) ? Significances(flat) : flat;
    };
    const Flat base = kept(RunEntry(line, rows, line.fields));
    for (unsigned seed : {1u, 2u}) {
        auto permuted = rows;
        std::shuffle(permuted.begin(), permuted.end(), std::mt19937(seed));
        ExpectAgree(base, kept(RunEntry(line, permuted, line.fields)), kRoundingTolerance,
                    Describe(line) + " permuted with seed " + std::to_string(seed));
    }
}

TEST_P(Invariance, ARecordOfWeightWCountsAsWCopies) {
    const Line& line = GetParam();
    if (!(line.properties & kWeights)) GTEST_SKIP() << "not a property of this test";
    const auto weighted = BaseRows(true);
    std::vector<std::vector<double>> copies;
    for (const auto& row : weighted) {
        auto copy = row;
        copy[kW] = 1.0;
        copies.insert(copies.end(), static_cast<std::size_t>(row[kW]), copy);
    }
    // Outlier lists name records, and a weighted record is one record however many it counts.
    const auto withoutOutliers = [](Flat flat) {
        std::erase_if(flat, [](const auto& entry) { return entry.first.find("[Outliers]") != std::string::npos; });
        return flat;
    };
    ExpectAgree(withoutOutliers(RunEntry(line, copies, line.fields)), withoutOutliers(RunEntry(line, weighted, line.fields)),
                kRoundingTolerance, Describe(line) + " weighted against copied");
}

TEST_P(Invariance, SwappingTwoLabelsKeepsTwoSidedSignificances) {
    const Line& line = GetParam();
    if (!(line.properties & kSwap)) GTEST_SKIP() << "the labels carry an order this test uses";
    const auto rows = BaseRows(true);
    const Flat base = Significances(RunEntry(line, rows, line.fields));
    auto swapped = rows;
    std::vector<std::string> fields = line.fields;
    if (line.swapped == kColumns) {
        std::reverse(fields.begin(), fields.end());
    } else {
        for (auto& row : swapped) {
            if (row[line.swapped] == 0.0 || row[line.swapped] == 1.0) row[line.swapped] = 1.0 - row[line.swapped];
        }
    }
    ExpectAgree(base, Significances(RunEntry(line, swapped, fields)), kRoundingTolerance, Describe(line) + " swapped");
}

INSTANTIATE_TEST_SUITE_P(EveryTest, Invariance, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<Line>& info) {
                             std::string name = info.param.entry;
                             for (const auto& field : info.param.fields) name += "_" + field;
                             return name;
                         });

}  // namespace
