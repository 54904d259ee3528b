// The host-service layer: XML documents and the host, data and container helpers.
#include <gtest/gtest.h>

#include "hostsvc/ContainerHelper.h"
#include "hostsvc/DataHelper.h"
#include "hostsvc/HostHelper.h"
#include "hostsvc/XMLDocument.h"

namespace {

using hostsvc::XMLDocument;
using hostsvc::XMLElement;

std::vector<std::string> Names(XMLElement parent, const std::string& filter) {
    std::vector<std::string> names;
    for (auto it = parent.getElementsDirect(filter); it.hasMore();) {
        auto element = it.next();
        names.push_back(element.getName() + ":" + element.getAttribute("id"));
    }
    return names;
}

// The root mixes text, a comment and a grandchild with id "deep" among its children, so only a:1,
// b:2 and a:3 count as direct element children; the name filter must skip the text and the comment
// nodes and must not descend into the first a.
TEST(HostSvcXml, DirectChildrenAreFoundByNameOrAllTogetherSkippingTextAndGrandchildren) {
    auto doc = XMLDocument::parse("<r>text<a id=\"1\"><a id=\"deep\"/></a><!-- c --><b id=\"2\"/>more<a id=\"3\"/></r>");
    ASSERT_TRUE(doc->isValid());
    auto root = doc->getRootElement();
    EXPECT_EQ(Names(root, "a"), (std::vector<std::string>{"a:1", "a:3"}));
    // An empty filter yields every direct element child in document order, whatever its name.
    EXPECT_EQ(Names(root, ""), (std::vector<std::string>{"a:1", "b:2", "a:3"}));
    EXPECT_TRUE(Names(root, "zz").empty());
    EXPECT_EQ(root.getElementByAttribute("a", "id", "3").getAttribute("id"), "3");
    // getElementByAttribute looks only among direct children, so the grandchild with id "deep" is
    // not found and an invalid element comes back.
    EXPECT_FALSE(root.getElementByAttribute("a", "id", "deep").isValid());
    // Asking an invalid element for a child gives another invalid element rather than failing, so
    // lookups can be chained and checked once at the end.
    EXPECT_FALSE(root.getElement("nothing").getElement("deeper").isValid());
}

TEST(HostSvcXml, AttributesKeepTheirOrderAndTakeTextOr64BitIntegers) {
    auto doc = XMLDocument::createNew("r");
    auto root = doc->getRootElement();
    // The quote, ampersand and less-than sign must be escaped on writing; the round trip through
    // doc2string and parse checks that they come back unchanged.
    root.addAttribute("text", std::string("a<&\"b"));
    // -9007199254740993 lies beyond 2^53 in magnitude and has no exact double, so getting these
    // exact digits back shows that the 64-bit overload writes the integer without passing through
    // double.
    root.addAttribute("big", int64_t{-9007199254740993});
    root.addAttribute("gone", "x");
    EXPECT_TRUE(root.removeAttribute("gone"));
    // removeAttribute answers true only when an attribute was actually removed; the second call
    // finds nothing.
    EXPECT_FALSE(root.removeAttribute("gone"));
    EXPECT_FALSE(root.hasAttribute("gone"));
    EXPECT_EQ(root.getAttribute("missing"), "");

    auto reread = XMLDocument::parse(doc->doc2string());
    auto again = reread->getRootElement();
    EXPECT_EQ(again.getAttribute("text"), "a<&\"b");
    EXPECT_EQ(again.getAttribute("big"), "-9007199254740993");
    std::vector<std::string> order;
    // After "gone" is removed the remaining attributes keep their insertion order, text before
    // big.
    for (auto attribute : again.node().attributes()) order.emplace_back(attribute.name());
    EXPECT_EQ(order, (std::vector<std::string>{"text", "big"}));
}

TEST(HostSvcXml, CopiedElementsAreDeepAndIndependentOfTheirSource) {
    auto source = XMLDocument::parse("<s><t name=\"x\"><u>1;2</u></t></s>");
    auto target = XMLDocument::createNew("d");
    auto copy = target->getRootElement().copyElement(source->getRootElement().getElement("t"));
    // Destroying the source document before the copy is changed shows that the copied subtree
    // holds none of the source's nodes.
    source.reset();
    // setText replaces the copied text "1;2" instead of appending to it.
    copy.getElement("u").setText("3;4");
    copy.addElement("v").addText("a&b");
    auto reread = XMLDocument::parse(target->doc2string());
    auto t = reread->getRootElement().getElement("t");
    EXPECT_EQ(t.getAttribute("name"), "x");
    EXPECT_EQ(t.getElement("u").getText(), "3;4");
    EXPECT_EQ(t.getElement("v").getText(), "a&b");
}

// The text written into reserved room is the measured writing's, whether the room is too small,
// none at all, exact or larger.
TEST(HostSvcXml, WritingIntoReservedRoomGivesTheSameText) {
    // The 100000-character text makes the document far larger than the small rooms tried, and the
    // attribute's &amp; must be written back escaped.
    auto doc = XMLDocument::parse("<r a=\"1&amp;2\"><t>x;y</t><e/><t>" + std::string(100000, '7') + "</t></r>");
    ASSERT_TRUE(doc->isValid());
    const std::string measured = doc->doc2string();
    EXPECT_NE(measured.find("<r a=\"1&amp;2\">"), std::string::npos);
    // Rooms of 0, 10, the exact size and twice the size must all give the measured text.
    for (std::size_t room : {std::size_t{0}, std::size_t{10}, measured.size(), measured.size() * 2}) {
        EXPECT_EQ(doc->doc2string(room), measured) << room;
    }
}

TEST(HostSvcXml, TextThatIsNotADocumentGivesAnInvalidDocument) {
    // Each text fails to be one well-formed element: empty, whitespace only, unclosed, mismatched,
    // plain text, or two roots.
    for (const char* text : {"", "   ", "<a>", "<a></b>", "just text", "<a/><b/>"}) {
        auto doc = XMLDocument::parse(text);
        // parse returns a document object even for bad text; failure is reported only through
        // isValid, and the root of an invalid document is invalid too.
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->isValid()) << text;
        EXPECT_FALSE(doc->getRootElement().isValid()) << text;
    }
    EXPECT_TRUE(XMLDocument::parse("<?xml version=\"1.0\"?>\n<a/>")->isValid());
}

TEST(HostSvcHelpers, HostHelperNeedsAHostAndReportsItsTexts) {
    EXPECT_EQ(hostsvc::HostHelper::create(nullptr), nullptr);
    // The third field is left null; the helper then reports an empty version rather than failing.
    CFHost host{CF_ABI_VERSION, "app", nullptr, "(c)"};
    auto helper = hostsvc::HostHelper::create(&host);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->applicationName(), "app");
    EXPECT_EQ(helper->applicationVersion(), "");
    EXPECT_EQ(helper->copyright(), "(c)");
    EXPECT_EQ(helper->createNew("StatXML")->getRootElement().getName(), "StatXML");
    // createFromContents on unfinished text still returns an object, invalid, so isValid can be
    // called on it.
    EXPECT_FALSE(helper->createFromContents("<broken")->isValid());
}

TEST(HostSvcHelpers, ContainerMetadataNamesTheEntryAndItsMediaType) {
    // Both attribute values are escaped, and mediaType is written before entryName.
    EXPECT_EQ(hostsvc::ContainerHelper::constructMetadata("application/x&y", "a\"b.xml"),
              "<Metadata mediaType=\"application/x&amp;y\" entryName=\"a&quot;b.xml\"/>");
    EXPECT_EQ(hostsvc::ContainerHelper::create(nullptr), nullptr);
    CFContainerFile withoutPut{};
    // A zero-initialised container file has no putEntry callback, and create refuses it just as it
    // refuses null.
    EXPECT_EQ(hostsvc::ContainerHelper::create(&withoutPut), nullptr);
}

TEST(HostSvcHelpers, ContainerWritesTheWholeTextIncludingZeroBytes) {
    struct Captured {
        std::string metadata, data;
        bool nullKey = false;
    } captured;
    CFContainerFile file{};
    file.handle = &captured;
    // The callback records whether the key was null and copies the data with its explicit size, so
    // bytes after an embedded zero are kept; returning 0 reports success.
    file.putEntry = [](void* handle, const char* key, const char* metadata, const char* data, uint64_t size,
                       int32_t*) -> uint32_t {
        auto& c = *static_cast<Captured*>(handle);
        c.nullKey = key == nullptr;
        c.metadata = metadata;
        c.data.assign(data, size);
        return 0;
    };
    auto helper = hostsvc::ContainerHelper::create(&file);
    ASSERT_NE(helper, nullptr);
    // Three bytes with a zero in the middle: a copy that stopped at the first zero byte would keep
    // only "a".
    const std::string text("a\0b", 3);
    int32_t status = 0;
    EXPECT_EQ(helper->putString(nullptr, "m", text, &status), 0u);
    EXPECT_EQ(captured.data, text);
    EXPECT_EQ(captured.metadata, "m");
    EXPECT_TRUE(captured.nullKey);
}

TEST(HostSvcHelpers, DataHelperWithoutAnIteratorOrCallbackAnswers2) {
    hostsvc::DataHelper none(nullptr, true);
    CFIterator empty{};
    hostsvc::DataHelper partial(&empty, true);
    int32_t status = 0;
    std::string xml;
    // values and count are preset to a dummy non-null pointer and 5, so the test can see that next
    // clears them to null and 0 on its failing return.
    const double* values = reinterpret_cast<const double*>(0x8);
    uint64_t count = 5;
    CFRecordCounts counts{};
    for (const hostsvc::DataHelper* helper : {&none, &partial}) {
        // With no iterator, or one whose callbacks are all absent, every call answers 2.
        EXPECT_EQ(helper->getDataModel(xml, &status), 2u);
        EXPECT_EQ(helper->next(values, count, &status), 2u);
        EXPECT_EQ(values, nullptr);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(helper->reset(&status), 2u);
        EXPECT_EQ(helper->getCounts(counts, &status), 2u);
    }
}

}  // namespace
