// A chi-square over a field with very many categories holds per category what its count and
// label need, plus the document that reports them: the result document must not be held as
// several trees or copies at once (it once took about 2 KB per category, a million categories
// needing 2 GB).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationFailure.h"
#include "ComponentDriver.h"
#include "FakeHost.h"
#include "hostsvc/XMLDocument.h"

namespace {

std::string CategoryName(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "k%07d", index);
    return text;
}

TEST(CategoryMemory, AChiSquareOverManyCategoriesHoldsAFewHundredBytesPerCategory) {
    constexpr int kCategories = 20000;
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < kCategories; ++i) {
        names.push_back(CategoryName(i));
        rows.push_back({static_cast<double>(i)});
    }
    const std::string model = DataModel({CategoricalField("cat", "nominal", names, "string")});
    names.clear();
    FakeHost host;
    FakeIterator input(model, std::move(rows));
    host.inputModel = model;
    host.parameters = Parameters({StringList("oneSampleVariables", {"cat"}),
                                  "<bool name=\"isAutomaticallyOneSample\">false</bool>",
                                  "<settings name=\"OChiSquare\"><bool name=\"isSelected\">true</bool></settings>"});
    host.input = &input;

    std::size_t peak = 0;
    {
        CountPugiAllocations counted;
        ComponentDriver driver(host);
        ResetPeakBytes();
        const std::size_t before = PeakBytesHeld();
        ASSERT_EQ(driver.configure(), 0u);
        ASSERT_EQ(driver.begin(), 0u) << driver.status;
        peak = PeakBytesHeld() - before;
        EXPECT_EQ(driver.end(), 0u);
    }
    ASSERT_EQ(host.entries.size(), 1u);
    auto doc = hostsvc::XMLDocument::parse(host.entries[0].data);
    ASSERT_TRUE(doc->isValid());
    const std::size_t document = host.entries[0].data.size() / kCategories;
    const std::size_t perCategory = peak / kCategories;
    // The stored document itself takes about 140 bytes per category; the run holds it, the
    // component's copy of the data model (names and categories) and one parsed tree of the
    // document while it is assembled. Two trees, or a tree per part, were about 1.5 KB.
    EXPECT_LT(perCategory, 1000u) << perCategory << " bytes per category held at most, the document "
                                  << document << " bytes per category";
    RecordProperty("BytesPerCategory", static_cast<int>(perCategory));
}

}  // namespace
