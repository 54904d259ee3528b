// The peer's input side: the data model read from the host, the variable list built from it,
// and the record iterator over the host's prepared records.
#include <gtest/gtest.h>

#include "algpeer/InputAdapter.h"
#include "algpeer/MCPeerIterator.h"
#include "algpeer/PeerDataModel.h"

namespace {

using namespace algpeer;

// The host's prepared records, in memory.
struct Table {
    std::vector<std::vector<double>> rows;
    std::size_t position = 0;
    int failAt = -1;
    int countCalls = 0;
    CFRecordCounts counts{9, 3, 1, 2, 4};
    CFIterator iterator{};

    explicit Table(std::vector<std::vector<double>> r) : rows(std::move(r)) {
        iterator.handle = this;
        iterator.next = [](void* h, const double** values, uint64_t* count, int32_t* status) -> uint32_t {
            auto& t = *static_cast<Table*>(h);
            if (static_cast<int>(t.position) == t.failAt) return *status = 31, 7u;
            if (t.position == t.rows.size()) return *values = nullptr, 0u;
            *values = t.rows[t.position].data();
            *count = t.rows[t.position++].size();
            return 0;
        };
        iterator.reset = [](void* h, int32_t*) -> uint32_t { return static_cast<Table*>(h)->position = 0, 0u; };
        iterator.getCounts = [](void* h, CFRecordCounts* c, int32_t*) -> uint32_t {
            auto& t = *static_cast<Table*>(h);
            ++t.countCalls;
            *c = t.counts;
            return 0;
        };
    }
};

PeerDataModel Model(const std::string& xml) {
    PeerDataModel model;
    EXPECT_TRUE(ParsePeerDataModel(xml, model)) << xml;
    return model;
}

const std::string kModel =
    "<DataModel frequencyWeight=\"w\">"
    "<Field name=\"x\" label=\"X value\" level=\"continuous\" storage=\"real\"/>"
    "<Field name=\"d\" level=\"continuous\" storage=\"date\"/>"
    "<Field name=\"n\" level=\"nominal\" storage=\"integer\"><Category value=\"2\" label=\"two\"/>"
    "<Category value=\"10\"/><Missing value=\"99\"/></Field>"
    "<Field name=\"s\" level=\"ordinal\" storage=\"string\"><Category value=\"lo\"/><Category value=\"hi\"/></Field>"
    "<Field name=\"$_n\" level=\"continuous\" storage=\"integer\" copyOf=\"n\"/>"
    "<Field name=\"w\" level=\"continuous\" storage=\"integer\"/>"
    "</DataModel>";

TEST(PeerInput, TheVariableListCarriesKindsCategoriesOrdinalFlagsAndTheWeight) {
    PeerDataModel model = Model(kModel);
    InputAdapter adapter(nullptr, &model, false, false, false, true, false);
    ASSERT_TRUE(adapter.BuildVarlist());
    const MCVarList& vars = adapter.GetVarList();
    ASSERT_EQ(vars.Size(), 6);
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < vars.Size(); ++i) kinds.push_back(vars.GetVarAt(i)->GetKind());
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 4, 2, 3, 1, 1}));
    EXPECT_EQ(vars.GetVarAt(0)->GetLabel(), "X value");
    auto* nominal = dynamic_cast<MCCatVar*>(vars.GetVarAt(2));
    ASSERT_NE(nominal, nullptr);
    EXPECT_FALSE(nominal->GetOrdinalFlag());
    EXPECT_EQ(nominal->FindCategory(10.0), 1);
    EXPECT_EQ(nominal->GetCategory(0).label, "two");
    auto* ordinal = dynamic_cast<MCCatVar*>(vars.GetVarAt(3));
    ASSERT_NE(ordinal, nullptr);
    EXPECT_TRUE(ordinal->GetOrdinalFlag());
    EXPECT_EQ(ordinal->FindCategory(std::string("hi")), 1);
    EXPECT_EQ(vars.GetFreqWeightIndex(), 5);
    EXPECT_EQ(model.fields[2].missing, std::vector<std::string>{"99"});
}

TEST(PeerInput, AdapterOptionsShapeTheVariableList) {
    PeerDataModel model = Model(kModel);
    InputAdapter adapter(nullptr, &model, true, true, true, false, false);
    ASSERT_TRUE(adapter.BuildVarlist());
    const MCVarList& vars = adapter.GetVarList();
    EXPECT_EQ(vars.Size(), 5) << "the copy is left out";
    EXPECT_EQ(vars.FindVariable("$_n"), -1);
    EXPECT_FALSE(dynamic_cast<MCCatVar*>(vars.GetVarAt(3))->GetOrdinalFlag());
    EXPECT_EQ(vars.GetFreqWeightVariable(), nullptr);
    EXPECT_EQ(vars.GetVarAt(0)->GetLabel(), "");
    EXPECT_EQ(dynamic_cast<MCCatVar*>(vars.GetVarAt(2))->GetCategory(0).label, "");
}

TEST(PeerInput, UnreadableModelsAndImpossibleVariableListsAreRefused) {
    PeerDataModel model;
    for (const char* xml : {"", "<Fields/>", "<DataModel><Field level=\"nominal\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"scale\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"nominal\" storage=\"blob\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"nominal\"><Category value=\"x\"/></Field></DataModel>"}) {
        EXPECT_FALSE(ParsePeerDataModel(xml, model)) << xml;
    }
    for (const char* xml : {"<DataModel><Field name=\"a\" level=\"continuous\" storage=\"string\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"continuous\"/><Field name=\"a\" level=\"nominal\"/></DataModel>",
                            "<DataModel frequencyWeight=\"w\"><Field name=\"a\" level=\"continuous\"/></DataModel>"}) {
        PeerDataModel parsed = Model(xml);
        InputAdapter adapter(nullptr, &parsed, false, false, false, true, false);
        EXPECT_FALSE(adapter.BuildVarlist()) << xml;
    }
    InputAdapter noModel(nullptr, nullptr, false, false, false, true, false);
    EXPECT_FALSE(noModel.BuildVarlist());
}

struct Pipeline {
    explicit Pipeline(std::vector<std::vector<double>> rows, bool dropCopies = false)
        : table(std::move(rows)),
          data(&table.iterator, true),
          model(Model("<DataModel><Field name=\"a\" level=\"continuous\"/>"
                      "<Field name=\"$_a\" level=\"continuous\" copyOf=\"a\"/></DataModel>")),
          adapter(&data, &model, dropCopies, false, false, true, true) {
        EXPECT_TRUE(adapter.BuildVarlist());
    }
    Table table;
    hostsvc::DataHelper data;
    PeerDataModel model;
    InputAdapter adapter;
};

TEST(PeerIterator, ReadsEveryRecordInEachPassAndTakesTheHostCountsOnce) {
    Pipeline p({{1, 10}, {2, 20}, {3, 30}});
    MCPeerIterator it(&p.data, &p.adapter, false);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            EXPECT_EQ(it.Reset(), 0);
        }
        std::vector<double> seen;
        while (it.HasMore()) seen.push_back((*it.Next())[1]);
        EXPECT_EQ(seen, (std::vector<double>{10, 20, 30})) << pass;
        EXPECT_EQ(it.Next(), nullptr);
        EXPECT_EQ(it.GetState(), 1);
    }
    EXPECT_EQ(it.GetRecordsRead(), 6);
    EXPECT_EQ(p.table.countCalls, 1);
    const MCVarList& vars = p.adapter.GetVarList();
    EXPECT_EQ(vars.GetWeightedCount(), 9);
    EXPECT_EQ(vars.GetUnWeightedCount(), 3);
    EXPECT_EQ(vars.GetDroppedCount(), 1);
    EXPECT_EQ(vars.GetBadWeightCount(), 2);
    EXPECT_EQ(vars.GetWeightedDroppedCount(), 4);
    EXPECT_EQ(it.GetReadFailure(), 0u);
}

TEST(PeerIterator, LookingAheadLeavesTheRecordInHandIntact) {
    Pipeline p({{1, 10}, {2, 20}});
    MCPeerIterator it(&p.data, &p.adapter, false);
    const Record* first = it.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(it.HasMore());
    EXPECT_EQ((*first)[0], 1.0);
    const Record* second = it.Next();
    EXPECT_EQ((*second)[0], 2.0);
    EXPECT_FALSE(it.HasMore());
    EXPECT_EQ(it.GetRecordsRead(), 2);
}

TEST(PeerIterator, LeavingOutCopiesKeepsTheOtherColumns) {
    Pipeline p({{1, 10}}, true);
    MCPeerIterator it(&p.data, &p.adapter, false);
    const Record* record = it.Next();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Size(), 1u);
    EXPECT_EQ((*record)[0], 1.0);
}

TEST(PeerIterator, ReadFailuresEndThePassAndAreKeptWithoutCounts) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> rows;
        int failAt;
        int64_t read;
    };
    const Case cases[] = {
        {"host failure", {{1, 10}, {2, 20}}, 1, 1},
        {"record wider than the model", {{1, 10}, {2, 20, 30}}, -1, 1},
        {"record narrower than the model", {{1}}, -1, 0},
    };
    for (const Case& c : cases) {
        Pipeline p(c.rows);
        p.table.failAt = c.failAt;
        MCPeerIterator it(&p.data, &p.adapter, false);
        while (it.HasMore()) it.Next();
        EXPECT_NE(it.GetReadFailure(), 0u) << c.name;
        EXPECT_EQ(it.GetRecordsRead(), c.read) << c.name;
        EXPECT_EQ(p.table.countCalls, 0) << c.name;
    }
}

TEST(PeerIterator, ASinglePassIteratorRefusesToRewindAndAConfigurationAdapterReadsNothing) {
    Pipeline p({{1, 10}});
    MCPeerIterator once(&p.data, &p.adapter, true);
    while (once.HasMore()) once.Next();
    EXPECT_EQ(once.Reset(), 1);
    EXPECT_FALSE(once.HasMore());

    InputAdapter configuration(&p.data, &p.model, false, false, false, true, false);
    ASSERT_TRUE(configuration.BuildVarlist());
    Record record;
    bool got = true;
    int32_t status = 0;
    EXPECT_NE(configuration.ReadRecord(record, got, &status), 0u);
    EXPECT_FALSE(got);
}

}  // namespace
