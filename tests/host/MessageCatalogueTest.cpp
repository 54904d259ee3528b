#include "host/present/MessageCatalogue.h"
#include "host/present/DisplayText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// Every message code the library can report: its call results, then the analysis and component
// codes, as listed when this table was written.
const int kLibraryCodes[] = {
    1, 2, 6, 9, 13, 15,
    220001, 220002, 220003, 220004, 220005, 220007, 220008, 220009, 220010, 220011, 220012, 220013,
    220014, 220015, 220016, 220018, 220019, 220020, 220021, 220022, 220023, 220024, 220025, 220026,
    220027, 220028, 220101, 220103, 220109, 220110, 220111, 220112, 220201, 220203, 220204, 220209, 220211,
    220212, 220213, 220303, 220304, 220305, 220308, 220309, 220310, 220311, 220312, 220313, 220315, 220316,
    220701, 220703, 220706, 220709, 220710, 220711, 220712, 220713, 220714, 220715, 220801, 220803,
    220812, 220815, 220903, 220912, 220915, 220916, 220917, 220918, 221003, 221004, 221009, 221010,
    221101, 221103, 221106, 221109, 221110, 221111, 221112, 221113, 221114, 221115, 221116, 221117,
    221203, 221206, 221209, 221210, 221213, 221214, 221215, 221216, 221217, 221219, 221303, 221304,
    221306, 221309, 221310, 221311, 221314, 221317, 221401, 221403, 221404, 221406, 221409, 221410,
    221411, 221412, 221413, 221503, 221504, 221506, 221509, 221510, 221513, 221603, 221605, 221606,
    221609, 221610, 221611, 221612, 221613, 221614, 221701, 221703, 221709, 221710, 221711, 221801,
    221803, 221804, 221809, 221811, 221815, 221816, 221901, 221903, 221904, 221909, 221911, 221915,
    221916, 222001, 222003, 222005, 222009, 222010, 222011, 222012, 222013, 222101, 222103, 222109,
    222110, 222111, 222112, 222115, 222116, 222118, 222203, 222206, 222210, 222215, 222216, 222217,
    222218, 222220, 222221, 222223, 222303, 222306, 222315, 222316, 222317, 222318, 222319, 222320,
    222322, 222324, 222325, 222326, 222327, 222328, 222329, 222331, 222332, 222333, 222334, 222335,
    222337, 222403, 222404, 222409, 222410, 222503, 222504, 222506, 222509, 222510, 222511, 222601,
    222602, 222603, 222604, 222608, 222609, 222610, 222611, 222612, 222613, 222614, 222615, 222616,
    240001, 240004, 240037,
    // Codes of our own peer layer: a bad parameter document, data model or record delivery.
    240050, 240051, 240052,
};

// Placeholders run %0, %1, ... without gaps, and a percent sign that is no placeholder follows
// one (as in "%1%"): a typo such as "%O" or "%2" without "%1" fails.
bool PlaceholdersAreConsecutive(const std::string& text) {
    std::set<int> seen;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            seen.insert(text[i + 1] - '0');
        } else if (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))) {
            return false;
        }
    }
    return seen.empty() || (*seen.begin() == 0 && *seen.rbegin() == static_cast<int>(seen.size()) - 1);
}

TEST(MessageCatalogue, EveryLibraryCodeHasItsOwnText) {
    std::set<std::string> texts;
    for (int code : kLibraryCodes) {
        const std::string text = MessageText(code, {});
        EXPECT_NE(text, "message " + std::to_string(code)) << code << " has no text";
        EXPECT_GT(text.size(), 20u) << code;
        EXPECT_TRUE(PlaceholdersAreConsecutive(text)) << code << ": \"" << text << "\"";
        texts.insert(text);
    }
    // Codes of different tests that say the same thing may share a text, but most are distinct;
    // a copy-paste slip that gives many codes one text shows up here.
    EXPECT_GT(texts.size(), std::size(kLibraryCodes) * 8 / 10);
}

TEST(MessageCatalogue, UnknownCodesAreNamedByNumber) {
    EXPECT_EQ(MessageText(229999, {}), "message 229999");
    EXPECT_EQ(MessageText(0, {}), "message 0");
    EXPECT_EQ(MessageText(229999, {"x"}), "message 229999 (x)");
}

struct Substitution {
    int code;
    std::vector<std::string> args;
    const char* expected;
};

TEST(MessageCatalogue, ArgumentsArePutInReadably) {
    const Substitution cases[] = {
        // name lists joined by the library with " ," read as ordinary lists
        {220021, {"weight ,height"}, "The chi-square test needs categorical fields; these continuous fields were "
                                     "not tested by it: weight, height."},
        // test labels become test names, field lists stay as given
        {220023, {"a ,b", "ChiSquare ,KolmogorovSmirnov"},
         "These fields were left out of the tests that cannot use them: a, b (tests: chi-square, "
         "Kolmogorov-Smirnov)."},
        {220020, {"Sign ,CochransQ"},
         "These related-samples tests found no fields of a measurement level they can use: sign, Cochran's Q."},
        // three arguments, long decimals shortened, the literal percent sign kept
        {220211, {"1", "33.3333333333333", "4.66666666666667"},
         "1 cells (33.3333%) have expected frequencies less than 5. The minimum expected cell frequency is "
         "4.66667."},
        // two arguments in order
        {221117, {"5", "8"}, "5 outliers from each end is too many for a control group of 8 cases; fewer were "
                             "trimmed."},
        // an argument the text does not place is still shown
        {220011, {"income"}, "An analysis field is not in the data. (income)"},
        // a missing argument leaves its placeholder visible rather than inventing a value
        {220024, {}, "The grouping field %0 is not categorical, so no independent-samples test was run."},
    };
    for (const auto& item : cases) EXPECT_EQ(MessageText(item.code, item.args), item.expected) << item.code;
}

TEST(MessageCatalogue, PlaceholdersAreReplacedByIndexIncludingTwoDigitOnes) {
    std::vector<std::string> values(11);
    for (size_t k = 0; k < values.size(); ++k) values[k] = "v" + std::to_string(k);
    std::vector<size_t> unused;
    EXPECT_EQ(SubstitutePlaceholders("%10 %1 %1 100% %x %", values, &unused), "v10 v1 v1 100% %x %");
    EXPECT_EQ(unused.size(), 9u);
    EXPECT_EQ(SubstitutePlaceholders("%2 of %0", {"a"}), "%2 of a");
}

}  // namespace
