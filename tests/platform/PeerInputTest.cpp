// The peer's input side: the data model read from the host, the variable list built from it,
// and the record iterator over the host's prepared records.
#include <gtest/gtest.h>

#include <algorithm>

#include "algpeer/InputAdapter.h"
#include "algpeer/MCPeerIterator.h"
#include "algpeer/PeerDataModel.h"

namespace {

using namespace algpeer;

// The host's prepared records, in memory.
struct Table {
    // Host rows in order; rows may differ in width, which the read-failure cases use for records
    // wider or narrower than the model.
    std::vector<std::vector<double>> rows;
    std::size_t position = 0;
    // Position at which next and nextRun report a failure, with status 31 and result 7; -1 never
    // matches a position.
    int failAt = -1;
    int countCalls = 0;
    int runCalls = 0;
    // Caps a run at two rows whatever the peer asks for, so three rows come out as a run of two
    // and then a run of one.
    uint64_t maxRun = 2;
    // Holds the latest run; nextRun clears it on each call, so a run's values last only until the
    // next call.
    std::vector<double> flat;
    // Handed out by getCounts; the first iterator test expects them back as weighted, unweighted,
    // dropped, bad-weight and weighted-dropped counts.
    CFRecordCounts counts{9, 3, 1, 2, 4};
    CFIterator iterator{};

    // The callbacks reach the Table through handle, so a Table must not move once its iterator is
    // in use.
    explicit Table(std::vector<std::vector<double>> r) : rows(std::move(r)) {
        iterator.handle = this;
        iterator.next = [](void* h, const double** values, uint64_t* count, int32_t* status) -> uint32_t {
            auto& t = *static_cast<Table*>(h);
            if (static_cast<int>(t.position) == t.failAt) return *status = 31, 7u;
            // Past the last row, the end is signalled by a null values pointer with result 0.
            if (t.position == t.rows.size()) return *values = nullptr, 0u;
            *values = t.rows[t.position].data();
            *count = t.rows[t.position++].size();
            return 0;
        };
        // Runs of rows of one width, copied side by side, at most maxRun of them.
        iterator.nextRun = [](void* h, uint64_t max, const double** values, uint64_t* width, uint64_t* records,
                              int32_t* status) -> uint32_t {
            auto& t = *static_cast<Table*>(h);
            ++t.runCalls;
            t.flat.clear();
            *records = 0;
            *values = nullptr;
            // Stops at the smaller of the peer's limit and maxRun, or at the last row; a failing
            // row ends the call with values still null, so rows copied before it are not handed
            // out.
            while (*records < std::min<uint64_t>(max, t.maxRun) && t.position < t.rows.size()) {
                if (static_cast<int>(t.position) == t.failAt) return *status = 31, 7u;
                const auto& row = t.rows[t.position];
                // A row of another width ends the run without being taken and starts the next one,
                // so rows {1,10},{2,20,30} give two runs of one row.
                if (*records > 0 && row.size() != *width) break;
                *width = row.size();
                t.flat.insert(t.flat.end(), row.begin(), row.end());
                ++t.position;
                ++*records;
            }
            if (*records > 0) *values = t.flat.data();
            return 0;
        };
        // Rewinding only moves position back to the first row; failAt stays, so a rewound pass
        // fails at the same row.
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

// The weight "w" is the sixth field, "$_n" is a copy of "n", and "n" lists a missing value kept on
// the parsed field.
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
    // Numeric categories are found by value in model order: 2 at index 0, 10 at index 1.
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
    // The first flag is the one Pipeline passes as dropCopies; with these flags the copy, the
    // ordinal flag, the weight and the labels are all gone.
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
    // Each text is refused at parse time: no text, another root, a field without a name, an
    // unknown level, an unknown storage, and a nominal field with category "x" and no storage.
    for (const char* xml : {"", "<Fields/>", "<DataModel><Field level=\"nominal\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"scale\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"nominal\" storage=\"blob\"/></DataModel>",
                            "<DataModel><Field name=\"a\" level=\"nominal\"><Category value=\"x\"/></Field></DataModel>"}) {
        EXPECT_FALSE(ParsePeerDataModel(xml, model)) << xml;
    }
    // These parse, but no variable list can be built: continuous string storage, a name used
    // twice, and a weight naming no field.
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

// Joins a Table, a data helper over its iterator, a two-field model whose second field copies the
// first, and an adapter; host rows carry one value per model field.
struct Pipeline {
    explicit Pipeline(std::vector<std::vector<double>> rows, bool dropCopies = false, bool runs = false)
        : table(std::move(rows)),
          data(&table.iterator, true),
          model(Model("<DataModel><Field name=\"a\" level=\"continuous\"/>"
                      "<Field name=\"$_a\" level=\"continuous\" copyOf=\"a\"/></DataModel>")),
          adapter(&data, &model, dropCopies, false, false, true, true) {
        // Runs reach the helper only when asked for, so the default pipeline reads record by
        // record.
        data.offerRuns(runs);
        EXPECT_TRUE(adapter.BuildVarlist());
    }
    // Members are built in this order, so the helper's pointer to table.iterator and the adapter's
    // pointers to data and model point at built objects; reordering them would break that.
    Table table;
    hostsvc::DataHelper data;
    PeerDataModel model;
    InputAdapter adapter;
};

TEST(PeerIterator, ReadsEveryRecordInEachPassAndTakesTheHostCountsOnce) {
    Pipeline p({{1, 10}, {2, 20}, {3, 30}});
    // The third argument is false, so this iterator can be rewound with Reset.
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
    // The host's counts are fetched only once over both passes.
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
    // Looking ahead in HasMore reads the next host row, yet the record returned by the earlier
    // Next still shows its first value.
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
    // With copies left out, the copy column of the host row is dropped and only a's value stays.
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
    // A host failure at row 1 leaves one record read, a three-value row after a good one also
    // leaves one, and a one-value row fails before any record counts.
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
        // Counts are not fetched from the host when a pass ends in failure.
        EXPECT_EQ(p.table.countCalls, 0) << c.name;
    }
}

// Runs hand out the host's rows as Next would, counted alike, failing alike; only a helper told
// that the host has runs uses them, and an adapter that leaves out copies reads record by record.
TEST(PeerIterator, RunsReadTheSameRecordsCountsAndFailures) {
    // Reads runs of at most 8 rows until one comes back empty, keeping each row's last value: the
    // copy column, or a's value when copies are left out.
    const auto readAll = [](MCPeerIterator& it) {
        std::vector<double> seen;
        RecordRun run;
        while (it.NextRun(run, 8) > 0) {
            for (std::size_t i = 0; i < run.count; ++i) seen.push_back(run.Row(i)[run.width - 1]);
        }
        return seen;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<double>> rows;
        int failAt;
        std::vector<double> seen;
        bool runsOffered;
        bool dropCopies;
        uint32_t failure;
    };
    // With maxRun 2, a failure at row 2 falls in the second run after rows 0 and 1 went out,
    // giving 10, 20 and failure 7; the wide row ends the first run after one row and fails in the
    // next with 1.
    const Case cases[] = {
        {"runs", {{1, 10}, {2, 20}, {3, 30}}, -1, {10, 20, 30}, true, false, 0},
        {"host failure in the second run", {{1, 10}, {2, 20}, {3, 30}}, 2, {10, 20}, true, false, 7},
        {"record wider than the model", {{1, 10}, {2, 20, 30}}, -1, {10}, true, false, 1},
        {"runs not offered", {{1, 10}, {2, 20}, {3, 30}}, -1, {10, 20, 30}, false, false, 0},
        {"copies left out", {{1, 10}, {2, 20}, {3, 30}}, -1, {1, 2, 3}, true, true, 0},
    };
    for (const Case& c : cases) {
        Pipeline p(c.rows, c.dropCopies, c.runsOffered);
        p.table.failAt = c.failAt;
        MCPeerIterator it(&p.data, &p.adapter, false);
        EXPECT_EQ(readAll(it), c.seen) << c.name;
        EXPECT_EQ(it.GetState(), 1) << c.name;
        EXPECT_EQ(it.GetRecordsRead(), static_cast<int64_t>(c.seen.size())) << c.name;
        EXPECT_EQ(it.GetReadFailure(), c.failure) << c.name;
        EXPECT_EQ(p.table.countCalls, c.failure == 0 ? 1 : 0) << c.name;
        // Runs reach the host only when offered and copies are kept; otherwise NextRun reads
        // record by record.
        const bool usesRuns = c.runsOffered && !c.dropCopies;
        EXPECT_EQ(p.table.runCalls > 0, usesRuns) << c.name;
        if (c.failure == 0) {
            EXPECT_EQ(p.adapter.GetVarList().GetUnWeightedCount(), 3) << c.name;
            EXPECT_EQ(it.Reset(), 0) << c.name;
            EXPECT_EQ(readAll(it), c.seen) << c.name << " second pass";
        }
    }
    // A record looked ahead at goes out alone before the runs go on.
    Pipeline p({{1, 10}, {2, 20}, {3, 30}}, false, true);
    MCPeerIterator it(&p.data, &p.adapter, false);
    // HasMore looks ahead one record here, and readAll must still see all three values in order,
    // each counted once.
    ASSERT_TRUE(it.HasMore());
    EXPECT_EQ(readAll(it), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(it.GetRecordsRead(), 3);
}

TEST(PeerIterator, ASinglePassIteratorRefusesToRewindAndAConfigurationAdapterReadsNothing) {
    Pipeline p({{1, 10}});
    MCPeerIterator once(&p.data, &p.adapter, true);
    while (once.HasMore()) once.Next();
    EXPECT_EQ(once.Reset(), 1);
    EXPECT_FALSE(once.HasMore());

    // This adapter differs from the pipeline's only in its last flag; with it ReadRecord fails and
    // reports no record.
    InputAdapter configuration(&p.data, &p.model, false, false, false, true, false);
    ASSERT_TRUE(configuration.BuildVarlist());
    Record record;
    bool got = true;
    int32_t status = 0;
    EXPECT_NE(configuration.ReadRecord(record, got, &status), 0u);
    EXPECT_FALSE(got);
}

}  // namespace
