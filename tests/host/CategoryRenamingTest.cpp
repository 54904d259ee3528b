// Renaming the categories of the data, keeping their order, changes only the labels: the real
// npar, run on a CSV file and on the same file with every category renamed, stores documents and
// tidy results that are equal once the old names are replaced by the new ones, every statistic
// and significance to the last digit. Category and group names reach the document as data
// dictionary values, condition texts and tidy cells; a test that read the names themselves
// (their bytes, their length) instead of their order would show here.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace {

const std::string kNpar = NPAR_BINARY_DIR "/bin/npar";

using Renaming = std::map<std::string, std::string>;

// Old and new names in the same byte order (the order npar gives text categories), some with
// blanks and XML's special characters.
const Renaming kRenaming = {
    {"ctl", "Placebo"},   {"trtA", "Treat 1"},  {"trtB", "Treat 2 <b>"},                       // g
    {"blue", "Azure"},    {"green", "Emerald"}, {"red", "Ruby"},        {"white", "Snow"},     // c
    {"no", "absent"},     {"yes", "present"},                                                 // b
    {"fail", "F&ail"},    {"pass", "Pass"},                                                   // pre, post
    {"a_low", "1 poor"},  {"b_mid", "2 fair"},  {"c_high", "3 good"},                         // r1, r2
};

// Forty records: a continuous x that differs by group, and categorical fields with uneven
// counts, paired ratings that disagree in both directions, and ties.
std::string Data(bool renamed) {
    const auto name = [&](const std::string& old) { return renamed ? kRenaming.at(old) : old; };
    const char* groups[] = {"ctl", "trtA", "trtB"};
    const char* colours[] = {"blue", "green", "red", "white", "red", "green", "red"};
    const char* ratings[] = {"a_low", "b_mid", "c_high"};
    std::ostringstream csv;
    csv << "x,g,c,b,pre,post,r1,r2\n";
    for (int i = 0; i < 40; ++i) {
        const int group = i % 3;
        const double x = (i * 7 % 11) * 0.5 + group * 1.25;
        csv << x << ',' << name(groups[group]) << ',' << name(colours[i % 7]) << ',' << name(i % 5 < 3 ? "yes" : "no")
            << ',' << name(i % 4 == 0 ? "pass" : "fail") << ',' << name(i % 3 == 0 || i % 7 == 1 ? "pass" : "fail")
            << ',' << name(ratings[i % 3]) << ',' << name(ratings[(i / 2 + (i % 5 == 0 ? 1 : 0)) % 3]) << '\n';
    }
    return csv.str();
}

// A sentence with every "= name" of an old name replaced by the new name.
std::string RenamedInSentence(std::string text) {
    for (const auto& [old, renamed] : kRenaming) {
        const std::string from = "= " + old;
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
            const std::size_t end = at + from.size();
            if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) continue;
            text.replace(at, from.size(), "= " + renamed);
        }
    }
    return text;
}

// A text with every item that is an old name replaced by its new name; items are separated by
// ";" (document lists) or " | " (tidy lists). Hypothesis sentences name categories as "field =
// name".
std::string Renamed(const std::string& text) {
    if (text.find(" = ") != std::string::npos) return RenamedInSentence(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = text.find(';', start);
        const std::size_t bar = text.find(" | ", start);
        const std::size_t end = std::min(semicolon, bar);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto found = kRenaming.find(item);
        out += found != kRenaming.end() ? found->second : item;
        if (end == std::string::npos) return out;
        const std::size_t separator = end == semicolon ? 1 : 3;
        out += text.substr(end, separator);
        start = end + separator;
    }
}

// Walks both trees together; every difference other than a renamed name is reported with its
// path. Counts the places where a name was renamed.
void Compare(pugi::xml_node before, pugi::xml_node after, const std::string& path, int& renamedPlaces) {
    const std::string here = path + "/" + before.name();
    ASSERT_STREQ(before.name(), after.name()) << here;
    ASSERT_EQ(before.type(), after.type()) << here;
    if (before.type() == pugi::node_pcdata) {
        EXPECT_EQ(Renamed(before.value()), after.value()) << here;
        renamedPlaces += Renamed(before.value()) != before.value() ? 1 : 0;
        return;
    }
    auto b = before.first_attribute();
    auto a = after.first_attribute();
    for (; b && a; b = b.next_attribute(), a = a.next_attribute()) {
        ASSERT_STREQ(b.name(), a.name()) << here;
        EXPECT_EQ(Renamed(b.value()), a.value()) << here << "@" << b.name();
        renamedPlaces += Renamed(b.value()) != b.value() ? 1 : 0;
    }
    EXPECT_TRUE(!b && !a) << here << ": attributes differ in number";
    auto bc = before.first_child();
    auto ac = after.first_child();
    for (; bc && ac; bc = bc.next_sibling(), ac = ac.next_sibling()) Compare(bc, ac, here, renamedPlaces);
    EXPECT_TRUE(!bc && !ac) << here << ": children differ in number";
}

// The cells of a CSV text (quoted cells may hold commas and doubled quotes).
std::vector<std::vector<std::string>> CsvCells(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else if (c != '\r') {
            rows.back().back() += c;
        }
    }
    return rows;
}

struct Case {
    std::string name;
    std::vector<std::string> before, after;  // analysis arguments on the original and the renamed data
    std::vector<std::string> algorithms;     // the results each run must hold, decided, sorted
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CategoryRenaming : public testing::TestWithParam<Case> {
protected:
    ScratchFolder scratch_;

    // Runs npar in its own folder on `data`; returns the stored document and the tidy tests table.
    std::pair<std::string, std::string> Run(const std::string& folder, const std::string& data,
                                            const std::vector<std::string>& analysis) {
        const std::filesystem::path dir = scratch_.Path() / folder;
        std::filesystem::create_directories(dir);
        WriteWhole(dir / "d.csv", data);
        std::vector<std::string> args{"run", "--data", "d.csv", "--out", "out", "--results", "tidy.csv", "--quiet"};
        args.insert(args.end(), analysis.begin(), analysis.end());
        const ProgramResult result = RunProgram(kNpar, args, dir);
        EXPECT_EQ(result.exitCode, 0) << folder << ": " << result.err;
        return {ReadWhole(dir / "out" / "StatXML" / "NPARstatxml.xml"), ReadWhole(dir / "tidy.csv")};
    }
};

TEST_P(CategoryRenaming, ChangesOnlyTheLabels) {
    const Case& c = GetParam();
    const auto [documentBefore, tidyBefore] = Run("before", Data(false), c.before);
    const auto [documentAfter, tidyAfter] = Run("after", Data(true), c.after);

    pugi::xml_document before, after;
    ASSERT_TRUE(before.load_string(documentBefore.c_str())) << "original data: no document";
    ASSERT_TRUE(after.load_string(documentAfter.c_str())) << "renamed data: no document";
    std::vector<std::string> decided;
    for (pugi::xpath_node node : before.select_nodes("//Algorithm")) {
        const std::string decision = node.node().attribute("decision").value();
        if (decision == "reject" || decision == "retain") decided.emplace_back(node.node().attribute("name").value());
    }
    std::sort(decided.begin(), decided.end());
    EXPECT_EQ(decided, c.algorithms) << "every requested test ran and decided";

    int renamedPlaces = 0;
    Compare(before.document_element(), after.document_element(), "", renamedPlaces);
    EXPECT_GT(renamedPlaces, 0) << "the names appear in the document, so the comparison saw them change";

    const auto cellsBefore = CsvCells(tidyBefore);
    const auto cellsAfter = CsvCells(tidyAfter);
    ASSERT_EQ(cellsBefore.size(), cellsAfter.size());
    ASSERT_GT(cellsBefore.size(), 1u) << "tidy results have a row per test";
    for (std::size_t row = 0; row < cellsBefore.size(); ++row) {
        ASSERT_EQ(cellsBefore[row].size(), cellsAfter[row].size()) << "tidy row " << row;
        for (std::size_t column = 0; column < cellsBefore[row].size(); ++column) {
            EXPECT_EQ(Renamed(cellsBefore[row][column]), cellsAfter[row][column])
                << "tidy row " << row << " column " << cellsBefore[0][column];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCategoricalTest, CategoryRenaming,
    testing::Values(
        Case{"ChiSquareAndBinomial", {"--one-sample", "c,b", "--tests", "chisq,binomial"},
             {"--one-sample", "c,b", "--tests", "chisq,binomial"}, {"OBinomial", "OChiSquare", "OChiSquare"}},
        Case{"McNemar", {"--related", "pre,post", "--tests", "mcnemar"}, {"--related", "pre,post", "--tests", "mcnemar"},
             {"RMcNemar"}},
        Case{"MarginalHomogeneity", {"--related", "r1,r2", "--ordinal", "r1,r2", "--tests", "marginal-homogeneity"},
             {"--related", "r1,r2", "--ordinal", "r1,r2", "--tests", "marginal-homogeneity"}, {"RMarginalHomogeneity"}},
        Case{"MannWhitneyOnTwoNamedGroups",
             {"--independent", "x", "--group", "g", "--groups", "ctl,trtB", "--tests", "mann-whitney"},
             {"--independent", "x", "--group", "g", "--groups", "Placebo,Treat 2 <b>", "--tests", "mann-whitney"},
             {"IMannWhitneyU"}},
        Case{"KruskalWallisAndMedian", {"--independent", "x", "--group", "g", "--tests", "kruskal,median"},
             {"--independent", "x", "--group", "g", "--tests", "kruskal,median"}, {"IKruskalWallis", "IMedian"}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
