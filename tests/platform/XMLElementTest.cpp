/*
 * Checks XML output and the text helpers it uses: element trees written with attributes in
 * insertion order and escaped values, byte-by-byte escaping through three entry points that must
 * agree, number formatting with a point in any locale, and strict number parsing. The escape test
 * builds each expected string independently with a lambda and places every byte value alone,
 * around other text, and at every position of a long run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

#include "algcore/NumberText.h"
#include "algcore/XMLElement.h"
#include "algcore/XmlEscape.h"

namespace {

// With a null second argument and true, WriteTree emits the declaration line, indents the child by
// two spaces and closes the root on its own line; the integer and double attributes print as 3 and
// 0.1.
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

// Every byte, alone, first, last and inside runs of ordinary text, against its expected form.
TEST(XmlEscape, EveryByteInAndAroundRuns) {
    // Five markup characters become entities, newline, return and tab become numeric references,
    // other bytes below 0x20 become one fixed replacement sequence, and every byte from 0x20 up,
    // high bytes included, passes through as is.
    const auto expected = [](unsigned char c) -> std::string {
        switch (c) {
            case '&': return "&amp;";
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '"': return "&quot;";
            case '\'': return "&apos;";
            case '\n': return "&#xA;";
            case '\r': return "&#xD;";
            case '\t': return "&#x9;";
            default: return c < 0x20 ? "\xEF\xBF\xBD" : std::string(1, static_cast<char>(c));
        }
    };
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const std::string one(1, static_cast<char>(c));
        // Each byte appears twice, once after the optional prefix and once after the optional
        // suffix, so that its escape is checked at the start, in the middle and at the end of the
        // input.
        for (const std::string& prefix : {std::string(), std::string("12;3.5")}) {
            for (const std::string& suffix : {std::string(), std::string(";-0.25")}) {
                std::string out = "kept";
                // AppendEscapedXml must append after the existing "kept", and WriteEscapedXml must
                // write the same bytes to a stream.
                AppendEscapedXml(out, prefix + one + suffix + one);
                EXPECT_EQ(out, "kept" + prefix + expected(c) + suffix + expected(c)) << "byte " << b;
                std::ostringstream stream;
                stream << "kept";
                WriteEscapedXml(stream, prefix + one + suffix + one);
                EXPECT_EQ(stream.str(), out) << "byte " << b;
            }
        }
    }
    // In a long run, at every position, so that runs tested many characters at a time meet
    // every byte at every place in a block and in the tail after the last whole block.
    const std::string digits = "0123456789;.-e+0123456789;.-e+0123456789;.-e+0123";
    // The digits string is 49 characters long, and each of the 256 byte values replaces one
    // character at each index while the rest stay ordinary text.
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = static_cast<char>(b);
            const std::string want = digits.substr(0, at) + expected(static_cast<unsigned char>(b)) + digits.substr(at + 1);
            EXPECT_EQ(EscapeXML(text), want) << "byte " << b << " at " << at;
        }
    }
    // Empty input yields empty output.
    EXPECT_EQ(EscapeXML(""), "");
}

// The default format keeps up to 15 significant digits, so 1/3 prints as 0.333333333333333 and
// 123456789012345678 as 1.23456789012346e+17, and zero prints as 0.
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

// Surrounding blanks, a sign and an exponent are accepted, but trailing text and empty input are
// rejected; a failed parse leaves d at the 1000 from the previous call.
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
