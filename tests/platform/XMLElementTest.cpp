#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

#include "algcore/NumberText.h"
#include "algcore/XMLElement.h"

namespace {

TEST(XMLElement, WritesAttributesInOrderAndEscapesText) {
    auto root = XMLElement::Create("Table");
    root->AddAttribute("name", "a&b<c>\"d\"");
    root->AddAttribute("count", 3);
    root->AddAttribute("value", 0.1);
    XMLElement* row = root->AddChild("Row");
    row->AddText("x;y");
    std::ostringstream out;
    WriteTree(out, nullptr, *root, true);
    EXPECT_EQ(out.str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Table name=\"a&amp;b&lt;c&gt;&quot;d&quot;\" count=\"3\" value=\"0.1\">\n"
              "  <Row>x;y</Row>\n"
              "</Table>\n");
}

TEST(ReplaceSep, FormatsWithAPointWhateverTheLocale) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {{0.05, "0.05"}, {1.0 / 3.0, "0.333333333333333"}, {1e-300, "1e-300"},
                          {123456789012345678.0, "1.23456789012346e+17"}, {-2.5, "-2.5"}, {0.0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(ReplaceSep(c.value), c.expected) << c.value;
    // A format other than the default goes through printf; the separator is still a point.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ReplaceSep(2.5, "%.3f"), "2.500");
    if (old != nullptr) std::setlocale(LC_NUMERIC, "C");
}

TEST(ParseNumber, AcceptsOnlyWholeNumbers) {
    double d = -1;
    EXPECT_TRUE(ParseNumber(" 2.5 ", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(ParseNumber("+1e3", d));
    EXPECT_EQ(d, 1000);
    EXPECT_FALSE(ParseNumber("2.5x", d));
    EXPECT_FALSE(ParseNumber("", d));
    EXPECT_EQ(d, 1000);
}

}  // namespace
