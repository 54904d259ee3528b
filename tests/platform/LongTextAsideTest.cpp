// A document written with its long value-table rows set aside must give, with each mark replaced
// by its row, exactly the text written without the aside; rows of passing elements are copies.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "algcore/LongTextAside.h"
#include "algcore/XMLElement.h"
#include "algcore/XMLStreamWriter.h"

namespace {

constexpr std::size_t kMin = 64;

std::string Cells(int count, const char* cell) {
    std::string row;
    for (int i = 0; i < count; ++i) row += (i > 0 ? ";" : "") + std::to_string(i) + cell;
    return row;
}

std::unique_ptr<XMLElement> Table(const char* name, const std::vector<std::string>& rows) {
    auto table = XMLElement::Create("SimpleTable");
    table->AddAttribute("name", name);
    table->AddChild("RowNames")->AddText(Cells(40, "n"));  // long, but not a row
    for (const std::string& text : rows) table->AddChild("Row")->AddText(text);
    return table;
}

// Rows that may and may not be set aside, the Interval table written last as a passing element.
struct Parts {
    std::unique_ptr<XMLElement> lasting = XMLElement::Create("Algorithm");
    std::unique_ptr<XMLElement> passing;
    Parts() {
        lasting->AddChild(Table("Interval", {Cells(30, ".25"), "1;2", Cells(30, "&lt"), Cells(30, "\xC3\xA9"), ""}));
        lasting->AddChild(Table("Other", {Cells(30, ".5")}));
        auto row = lasting->AddChild("Row");
        row->AddText(Cells(30, "e-7"));
        auto mixed = lasting->AddChild(Table("Interval", {}));
        mixed->AddChild("Row")->AddChild("Cell")->AddText(Cells(30, "1"));
        passing = Table("Interval", {Cells(40, "e+300"), Cells(30, "-0")});
    }
};

std::string Written(Parts& parts, LongTextAside* aside) {
    std::ostringstream out;
    LongTextAside::Attach(out, aside);
    XMLStreamWriter xml(out, nullptr, true);
    xml.Open(XMLElement("Doc"));
    xml.WriteLasting(*parts.lasting);
    xml.Write(*parts.passing);
    xml.Finish();
    return out.str();
}

TEST(LongTextAside, MarksReplacedByTheirRowsGiveTheWholeText) {
    Parts parts;
    const std::string whole = Written(parts, nullptr);
    LongTextAside aside(kMin, "#mark-");
    std::string text = Written(parts, &aside);
    // Only the plain long rows of Interval tables: the first of the lasting table and both of
    // the passing one.
    ASSERT_EQ(aside.Rows().size(), 3u);
    EXPECT_LT(text.size() + 2 * kMin, whole.size());
    const std::string& viewed = parts.lasting->GetChildren()[0]->GetChildren()[1]->GetChildren()[0]->GetTextValue();
    EXPECT_EQ(aside.Rows()[0].data(), viewed.data());
    parts.passing.reset();  // the passing rows must be the aside's own copies
    for (std::size_t i = 0; i < aside.Rows().size(); ++i) {
        const std::string mark = "#mark-" + std::to_string(i) + ".";
        const std::size_t at = text.find(mark);
        ASSERT_NE(at, std::string::npos) << mark;
        text.replace(at, mark.size(), aside.Rows()[i]);
    }
    EXPECT_EQ(text, whole);
}

// The aside belongs to the stream it is attached to, not to every stream.
TEST(LongTextAside, OnlyTheStreamItIsAttachedToSetsRowsAside) {
    Parts parts;
    LongTextAside aside(kMin, "#mark-");
    std::ostringstream attached;
    LongTextAside::Attach(attached, &aside);
    std::ostringstream other;
    EXPECT_EQ(LongTextAside::Of(attached), &aside);
    EXPECT_EQ(LongTextAside::Of(other), nullptr);
    XMLStreamWriter xml(other, nullptr, false);
    xml.WriteLasting(*parts.lasting);
    EXPECT_EQ(other.str().find("#mark-"), std::string::npos);
    EXPECT_TRUE(aside.Rows().empty());
}

}  // namespace
