/*
 * Tests for the record store and the iterators built on it. A VectorSource is read by
 * InitialDataReader::Read into blocks of 2048 records, after dropping records listwise when asked
 * and refusing oversized weights. NParMemoIterator walks that store in store order, one record or
 * one run at a time, and SortCache builds one NPARSortedIterator per key field from it. Each test
 * keeps the same order of calls: read the source, hand the reader to the memo iterator with
 * SetStore, then add keys, Build and Lookup.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/InitialDataReader.h"
#include "data/NPARSortedIterator.h"
#include "data/NParMemoIterator.h"
#include "data/SortCache.h"
#include "planner/EngineFixtures.h"

using fixtures::kSysmis;
using fixtures::VectorSource;

namespace {

// Field 0 is continuous and field 1 is categorical with 3 categories; every reader in this file
// stores at least these two fields.
MCVarList TwoFields() {
    MCVarList list;
    list.AddNewVar(fixtures::Continuous("x"));
    list.AddNewVar(fixtures::Numeric("g", 3));
    return list;
}

// Record i holds {i, i % 3}, so a stored value tells the record's position; for example, record 4
// is {4, 1} and record 2048 starts the second block with 2048.0.
VectorSource Numbered(int n) {
    VectorSource source;
    for (int i = 0; i < n; ++i) source.Add({static_cast<double>(i), static_cast<double>(i % 3)});
    return source;
}

// The reader is kept beside its status because tests look into the store even after Read fails, as
// the refused weight case does with GetCount.
struct Reading {
    std::unique_ptr<InitialDataReader> reader;
    MCStatus status;
};

// The reader keeps pointers to the source, the field list and the variable list, so the caller
// owns `fields` and it must outlive the reader. Its contents are replaced by every field index of
// the list, so any indices the caller put there are discarded.
Reading Read(VectorSource& source, const MCVarList& list, bool listwise, std::vector<int32_t>& fields) {
    fields.clear();
    for (int32_t i = 0; i < list.Size(); ++i) fields.push_back(i);
    Reading reading;
    reading.reader = std::make_unique<InitialDataReader>(&source, listwise, &fields, &list);
    reading.status = reading.reader->Read();
    return reading;
}

}  // namespace

// 2047 and 2048 records fit in one block, 2049 needs a second, and 4097 = 2 * 2048 + 1 needs a
// third; capacity is always whole blocks, so 4097 records get a capacity of 6144.
TEST(InitialDataReader, FillsBlocksOf2048AndStartsANewBlockWithTheNextRecord) {
    struct Case { int records; std::size_t blocks; };
    for (Case c : {Case{2047, 1}, Case{2048, 1}, Case{2049, 2}, Case{4097, 3}}) {
        MCVarList list = TwoFields();
        VectorSource source = Numbered(c.records);
        std::vector<int32_t> fields;
        Reading reading = Read(source, list, false, fields);
        ASSERT_TRUE(reading.status.IsOK()) << c.records;
        EXPECT_EQ(reading.reader->GetCount(), c.records);
        EXPECT_EQ(reading.reader->GetBlockCount(), c.blocks) << c.records;
        EXPECT_EQ(reading.reader->GetCapacity(), static_cast<int64_t>(c.blocks) * 2048);
        // Every record is where its number says, including the first one of a new block.
        for (int i : {0, 2047, c.records - 1}) {
            // With 2047 records the probe at index 2047 lies past the end and is skipped; index
            // c.records - 1 still covers the last record.
            if (i >= c.records) continue;
            EXPECT_EQ(reading.reader->RecordData(i)[0], static_cast<double>(i)) << c.records << " " << i;
        }
    }
}

TEST(InitialDataReader, ListwiseDeletionDropsRecordsWithAnyMissingValue) {
    MCVarList list;
    list.AddNewVar(fixtures::Continuous("x"));
    list.AddNewVar(fixtures::Numeric("g", 3));
    // A date field is included so that a negative date still counts as a value while kSysmis
    // counts as missing.
    list.AddNewVar(fixtures::Continuous("d", kStorageDate));
    VectorSource source({{1.0, 0.0, 5.0},
                         {kSysmis, 1.0, 5.0},  // missing continuous
                         {2.0, -1.0, 5.0},     // missing category
                         {3.0, 2.0, kSysmis},  // missing date
                         {4.0, 1.0, -1.0}});   // the day before the epoch: a value, not missing
    std::vector<int32_t> fields;
    // Every field takes part in listwise deletion here, so only records 0 and 4 remain, in their
    // original order.
    Reading listwise = Read(source, list, true, fields);
    ASSERT_TRUE(listwise.status.IsOK());
    ASSERT_EQ(listwise.reader->GetCount(), 2);
    EXPECT_EQ(listwise.reader->RecordData(0)[0], 1.0);
    EXPECT_EQ(listwise.reader->RecordData(1)[0], 4.0);

    Reading kept = Read(source, list, false, fields);
    EXPECT_EQ(kept.reader->GetCount(), 5);
}

TEST(InitialDataReader, ReportsEmptyInputMissingSourceAndOversizedWeights) {
    MCVarList list = TwoFields();
    std::vector<int32_t> fields{0, 1};
    VectorSource allMissing({{kSysmis, 0.0}, {1.0, -1.0}});
    // Both records miss a value, so listwise deletion keeps none; this gives the same 220003 as a
    // source with no records at all, while a null source gives 220005.
    EXPECT_EQ(Read(allMissing, list, true, fields).status.GetErrorCode(), 220003);
    VectorSource empty;
    EXPECT_EQ(Read(empty, list, false, fields).status.GetErrorCode(), 220003);
    InitialDataReader noInput(nullptr, false, &fields, &list);
    EXPECT_EQ(noInput.Read().GetErrorCode(), 220005);

    MCVarList weighted = TwoFields();
    weighted.SetFreqWeightVariable(0);
    VectorSource largest({{2147483647.0, 0.0}});
    EXPECT_TRUE(Read(largest, weighted, false, fields).status.IsOK());
    // 2147483648 is one past the largest 32-bit int that the previous case accepted. Reading stops
    // at that record with 220026, so only the first record is stored and the third is never
    // reached.
    VectorSource tooLarge({{1.0, 0.0}, {2147483648.0, 0.0}, {1.0, 0.0}});
    Reading reading = Read(tooLarge, weighted, false, fields);
    EXPECT_EQ(reading.status.GetErrorCode(), 220026);
    EXPECT_TRUE(reading.status.IsError());
    EXPECT_EQ(reading.reader->GetCount(), 1);
}

// The store read in runs of rows holds what reading record by record holds, with deletions,
// block ends and a refused weight falling anywhere within a run.
TEST(InitialDataReader, RunsOfRecordsAreStoredAsSingleRecordsAre) {
    // x is missing when i % 7 == 3, the category is -1 when i % 11 == 5, and the weight alternates
    // 1 and 2. At weightAt it is set one past the 32-bit limit, so the weight is refused there.
    const auto numbered = [](int n, int weightAt) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < n; ++i) {
            const double x = i % 7 == 3 ? kSysmis : static_cast<double>(i);
            const double g = i % 11 == 5 ? -1.0 : static_cast<double>(i % 3);
            rows.push_back({x, g, i == weightAt ? 2147483648.0 : 1.0 + i % 2});
        }
        return rows;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<double>> rows;
        bool weighted;
    };
    const Case cases[] = {
        {"deletions across blocks", numbered(5000, -1), false},
        {"weight refused in the second block", numbered(5000, 3001), true},
        {"weight refused first", numbered(10, 0), true},
        {"short and long records", {{1, 0, 1}, {2, 1}, {3}, {4, 2, 1, 9}, {kSysmis}, {6, 0, 1}}, false},
        {"nothing kept", {{kSysmis, 0, 1}, {1, -1, 1}}, false},
        {"no records", {}, false},
    };
    for (const Case& c : cases) {
        MCVarList list = TwoFields();
        list.AddNewVar(fixtures::Continuous("w"));
        if (c.weighted) list.SetFreqWeightVariable(2);
        for (bool listwise : {false, true}) {
            std::vector<int32_t> fields;
            VectorSource single(c.rows);
            // The source without run settings gives the reference store; every run setting below
            // must reproduce it record for record.
            const Reading expected = Read(single, list, listwise, fields);
            for (const auto& [maxRun, keep] : {std::pair<std::size_t, bool>{1, false}, {3, false}, {2047, false}, {8192, false},
                                              {3, true}, {2047, true}, {8192, true}}) {
                VectorSource runs(c.rows);
                runs.maxRun = maxRun;
                runs.keep = keep;
                // Parts of 3001 rows end inside the second block, so a part end falls in the
                // middle of a run and of a block.
                runs.partRows = 3001;
                const Reading got = Read(runs, list, listwise, fields);
                const std::string where = std::string(c.name) + (listwise ? " listwise" : "") + " runs of " +
                                          std::to_string(maxRun) + (keep ? " kept" : "");
                // The error codes must agree, so a refused weight stops both readers at the same
                // record; count and width are checked before any row is compared.
                EXPECT_EQ(got.status.GetErrorCode(), expected.status.GetErrorCode()) << where;
                ASSERT_EQ(got.reader->GetCount(), expected.reader->GetCount()) << where;
                ASSERT_EQ(got.reader->GetWidth(), expected.reader->GetWidth()) << where;
                const std::size_t width = got.reader->GetWidth();
                for (int64_t i = 0; i < got.reader->GetCount(); ++i) {
                    // Whole rows of `width` doubles are compared, so any padding is checked along
                    // with the values.
                    const std::vector<double> row(got.reader->RecordData(i), got.reader->RecordData(i) + width);
                    const std::vector<double> want(expected.reader->RecordData(i), expected.reader->RecordData(i) + width);
                    ASSERT_EQ(row, want) << where << " record " << i;
                }
            }
        }
    }
}

// Kept rows are viewed a whole block at a time wherever a block's records lie side by side in one
// run; the block a part's end or a deleted record cuts is copied, and the blocks after it view the
// host's rows again. Runs the host does not keep are always copied.
TEST(InitialDataReader, ViewsWholeBlocksOfKeptRowsAndCopiesTheBlocksThatRunEndsOrDeletionsCut) {
    struct Case {
        const char* name;
        int records;
        std::size_t partRows;
        int missingAt;
        bool keep;
        std::vector<int> viewed;  // records whose block views the host's rows
        std::vector<int> copied;  // records whose block is a copy
    };
    // In "one part", runs of 8192 cover records 0..8191, which is four whole blocks and so viewed.
    // The run 8192..9999 fills only part of a block, so that block is copied. In "a deleted
    // record", the block holding stored 2048..4095 skips source row 3000 and is copied. Stored
    // 4096..6143 are source rows 4097..6144, side by side in one run, so that block is viewed.
    const Case cases[] = {
        {"one part", 10000, 0, -1, true, {0, 2047, 8191}, {8192, 9999}},
        {"two parts", 10000, 5000, -1, true, {0, 4095, 6144, 8191}, {4096, 5000, 6143, 9999}},
        {"runs of a long part after a cut block", 30000, 15000, -1, true, {0, 14335, 16384, 22528, 28671}, {14336, 15000, 16383, 28672, 29999}},
        {"a deleted record", 10000, 0, 3000, true, {0, 2047, 4096, 6143}, {2048, 4095, 6144, 8191, 9998}},
        {"not kept", 10000, 0, -1, false, {}, {0, 2047, 8191, 9999}},
    };
    for (const Case& c : cases) {
        MCVarList list = TwoFields();
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < c.records; ++i) rows.push_back({i == c.missingAt ? kSysmis : static_cast<double>(i), 1.0});
        VectorSource source(rows);
        source.maxRun = 8192;
        source.keep = c.keep;
        source.partRows = c.partRows;
        std::vector<int32_t> fields;
        const Reading reading = Read(source, list, true, fields);
        ASSERT_TRUE(reading.status.IsOK()) << c.name;
        const int64_t stored = c.records - (c.missingAt >= 0 ? 1 : 0);
        ASSERT_EQ(reading.reader->GetCount(), stored) << c.name;
        for (int64_t i = 0; i < stored; ++i) {
            // Once the record at missingAt is deleted, stored record i holds source row i + 1.
            const double want = static_cast<double>(c.missingAt >= 0 && i >= c.missingAt ? i + 1 : i);
            ASSERT_EQ(reading.reader->RecordData(i)[0], want) << c.name << " record " << i;
        }
        // Holds tells whether a stored record's pointer lies inside the source's own rows, that
        // is, whether the block is a view rather than a copy.
        for (int i : c.viewed) EXPECT_TRUE(source.Holds(reading.reader->RecordData(i))) << c.name << " record " << i;
        for (int i : c.copied) EXPECT_FALSE(source.Holds(reading.reader->RecordData(i))) << c.name << " record " << i;
    }
}

TEST(InitialDataReader, PadsShortRecordsAsMissingAndNeverDeletesThemForFieldsTheyLack) {
    MCVarList list = TwoFields();
    // One record is short and one is long. Width stays at the list's two fields, so the extra 7.0
    // is dropped and the missing field of the short record is padded with kSysmis instead of
    // deleting the record.
    VectorSource source({{1.0, 0.0}, {2.0}, {3.0, 1.0, 7.0}});
    source.maxRun = 8;
    std::vector<int32_t> fields;
    Reading reading = Read(source, list, true, fields);
    ASSERT_TRUE(reading.status.IsOK());
    ASSERT_EQ(reading.reader->GetCount(), 3);
    ASSERT_EQ(reading.reader->GetWidth(), 2u);
    EXPECT_EQ(reading.reader->RecordData(1)[0], 2.0);
    EXPECT_EQ(reading.reader->RecordData(1)[1], kSysmis);
    EXPECT_EQ(reading.reader->RecordData(2)[1], 1.0);
    EXPECT_EQ(source.runs, 3);
}

TEST(NParMemoIterator, RunsEndAtBlockEndsAndGoThroughTheStoreInOrder) {
    MCVarList list = TwoFields();
    VectorSource source = Numbered(5000);
    std::vector<int32_t> fields;
    Reading reading = Read(source, list, false, fields);
    NParMemoIterator memo;
    memo.SetStore(reading.reader.get());
    // With 5000 records in blocks of 2048, 2048 and 904, a run never crosses a block end. With max
    // 1000 each full block gives 1000 + 1000 + 48; with max 3000 each run is cut at the block end.
    for (std::size_t max : {1000, 3000}) {
        memo.Reset();
        std::vector<std::size_t> lengths;
        double expected = 0.0;
        RecordRun run;
        while (memo.NextRun(run, max) > 0) {
            lengths.push_back(run.count);
            ASSERT_EQ(run.width, 2u);
            for (std::size_t i = 0; i < run.count; ++i, expected += 1.0) ASSERT_EQ(run.Row(i)[0], expected);
        }
        EXPECT_EQ(expected, 5000.0);
        // State 1 marks the end of the store once the last run has been taken.
        EXPECT_EQ(memo.GetState(), 1);
        EXPECT_FALSE(memo.HasMore());
        const auto want = max == 1000 ? std::vector<std::size_t>{1000, 1000, 48, 1000, 1000, 48, 904}
                                      : std::vector<std::size_t>{2048, 2048, 904};
        EXPECT_EQ(lengths, want) << max;
    }
}

TEST(NParMemoIterator, ReturnsEveryStoredRecordOnEachPass) {
    MCVarList list = TwoFields();
    VectorSource source = Numbered(3000);
    std::vector<int32_t> fields;
    Reading reading = Read(source, list, false, fields);
    NParMemoIterator memo;
    memo.SetStore(reading.reader.get());
    for (int pass = 0; pass < 2; ++pass) {
        // Reset returns 0 on a store with records; each pass starts again at record 0, which is
        // why the second pass must see all 3000 again.
        EXPECT_EQ(memo.Reset(), 0);
        double expected = 0.0;
        while (memo.HasMore()) {
            const Record* record = memo.Next();
            ASSERT_NE(record, nullptr);
            EXPECT_EQ((*record)[0], expected);
            expected += 1.0;
        }
        EXPECT_EQ(expected, 3000.0);
        EXPECT_EQ(memo.GetState(), 1);
        EXPECT_EQ(memo.Next(), nullptr);
    }
    NParMemoIterator empty;
    // A memo iterator without a store has no records.
    empty.SetStore(nullptr);
    EXPECT_FALSE(empty.HasMore());
}

TEST(SortCache, SortsEachKeyOnceAscendingWithTiesInStoreOrder) {
    MCVarList list = TwoFields();
    VectorSource source({{3.0, 2.0}, {1.0, 0.0}, {2.0, 2.0}, {1.0, 1.0}, {kSysmis, 0.0}});
    std::vector<int32_t> fields;
    Reading reading = Read(source, list, false, fields);
    NParMemoIterator memo;
    memo.SetStore(reading.reader.get());
    // The second argument bounds the key fields: 2 and -1 are refused, and a repeated 0 is
    // accepted but kept only once.
    SortCache cache(&memo, 2);
    EXPECT_FALSE(cache.AddKey(2));
    EXPECT_FALSE(cache.AddKey(-1));
    EXPECT_TRUE(cache.AddKey(0));
    EXPECT_TRUE(cache.AddKey(0));
    EXPECT_EQ(cache.GetKeys(), std::vector<int32_t>{0});
    ASSERT_TRUE(cache.Build().IsOK());
    // Only a field that was added as a key and then built has a sorted view.
    EXPECT_EQ(cache.Lookup(1), nullptr);
    NPARSortedIterator* sorted = cache.Lookup(0);
    ASSERT_NE(sorted, nullptr);
    // The missing code takes part in the ordering (it is the lowest double); the second field
    // travels with its row.
    std::vector<double> keys, seen;
    sorted->Reset();
    while (sorted->HasMore()) {
        const Record* record = sorted->Next();
        keys.push_back((*record)[0]);
        seen.push_back((*record)[1]);
    }
    // kSysmis comes first as the lowest double. The two 1.0 rows keep store order, records 1 and
    // 3, which is why field 1 reads 0 then 1.
    EXPECT_EQ(keys, (std::vector<double>{kSysmis, 1.0, 1.0, 2.0, 3.0}));
    EXPECT_EQ(seen, (std::vector<double>{0.0, 0.0, 1.0, 2.0, 2.0}));
    EXPECT_EQ(sorted->Next(), nullptr);
    EXPECT_EQ(sorted->GetState(), 1);
}

// Orders of one sort key over odd values: NaN goes last in store order, equal values (0 and -0
// among them) keep store order, infinities sit at the ends.
TEST(SortCache, OrdersNanTiesAndInfinities) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<uint32_t> order;
    };
    // In the descending case {3, 2, 3, 1, 2}, the 1.0 at position 3 comes first, then the 2.0s at
    // 1 and 4, then the 3.0s at 0 and 2.
    const Case cases[] = {
        {"nan last, in store order", {nan, 2.0, nan, 1.0}, {3, 1, 0, 2}},
        {"signed zeros tie", {0.0, -0.0, -inf, inf}, {2, 0, 1, 3}},
        {"all equal", {5.0, 5.0, 5.0}, {0, 1, 2}},
        {"all nan", {nan, nan}, {0, 1}},
        {"descending with ties", {3.0, 2.0, 3.0, 1.0, 2.0}, {3, 1, 4, 0, 2}},
    };
    MCVarList list = TwoFields();
    for (const Case& c : cases) {
        // The second field holds the store position, which shows the order of the rows.
        VectorSource source;
        for (std::size_t i = 0; i < c.values.size(); ++i) source.Add({c.values[i], static_cast<double>(i)});
        std::vector<int32_t> fields;
        Reading reading = Read(source, list, false, fields);
        ASSERT_TRUE(reading.status.IsOK()) << c.name;
        NParMemoIterator memo;
        memo.SetStore(reading.reader.get());
        SortCache cache(&memo, 2);
        cache.AddKey(0);
        ASSERT_TRUE(cache.Build().IsOK()) << c.name;
        NPARSortedIterator* sorted = cache.Lookup(0);
        ASSERT_NE(sorted, nullptr) << c.name;
        std::vector<uint32_t> order;
        // Field 1 holds the store position, so the order is read back from it.
        for (sorted->Reset(); sorted->HasMore();) order.push_back(static_cast<uint32_t>((*sorted->Next())[1]));
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST(NPARSortedIterator, EmptyOrderIsAtEndAtOnce) {
    // Reset returns 1, the same end state the other iterators reach after their last record.
    NPARSortedIterator sorted(nullptr, 0, 2);
    EXPECT_EQ(sorted.Reset(), 1);
    EXPECT_FALSE(sorted.HasMore());
    EXPECT_EQ(sorted.Next(), nullptr);
}
