// The memory a run asks for grows linearly with the number of fields tested: what each test
// costs must not depend on how many other fields the records carry. A keyed worker per field
// that copied whole records, or looked at every field of every record, made it quadratic.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "AllocationFailure.h"
#include "planner/EngineFixtures.h"
#include "planner/NPARPlanner.h"

namespace {

// Bytes asked for by one run of a normal Kolmogorov-Smirnov test (a keyed worker each) and a
// one-sample Wilcoxon test (the default worker, hinges from a sorted view) on every one of
// `fields` continuous fields of five records.
std::size_t BytesPerField(int fields) {
    MCVarList list;
    MCSettings settings;
    fixtures::VectorSource source;
    std::mt19937 generator(5);
    std::normal_distribution<double> normal;
    for (int i = 0; i < fields; ++i) {
        const std::string name = "v" + std::to_string(i);
        list.AddNewVar(fixtures::Continuous(name));
        MCSettings entry;
        entry.AddSetting("variableName", name.c_str());
        settings.AddSetting("OKolmogorovSmirnovNormal", entry);
        entry.AddSetting("userSpecifyTestValue", true);
        entry.AddSetting("testValue", 0.0);
        settings.AddSetting("OWilcoxonSignedRanks", entry);
    }
    for (int r = 0; r < 5; ++r) {
        std::vector<double> row;
        for (int i = 0; i < fields; ++i) row.push_back(normal(generator));
        source.Add(row);
    }
    const std::size_t before = AllocatedBytes();
    NPARPlanner planner(settings, list);
    EXPECT_TRUE(planner.Execute(source, 0).IsOK()) << fields << " fields";
    return (AllocatedBytes() - before) / static_cast<std::size_t>(fields);
}

}  // namespace

TEST(FieldCountScaling, EachTestedFieldCostsTheSameWhateverTheNumberOfFields) {
    const std::size_t few = BytesPerField(100);
    const std::size_t many = BytesPerField(1600);
    // Linear: the same per field (the record store's blocks are the only part that grows with
    // the width of a record, and they are counted once). Quadratic: 16 times the
    // field-dependent part.
    EXPECT_LT(static_cast<double>(many), 1.25 * static_cast<double>(few))
        << few << " bytes per field at 100 fields, " << many << " at 1600";
}
