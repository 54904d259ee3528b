#include "stattests/NPARHodgesLehmannTwoIndep.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "algcore/MCDistFun.h"
#include "data/UnivariateResults.h"
#include "output/ResultTables.h"

namespace {

constexpr TwoGroupCodeErrors kGroupErrors{222506, 222509, 222509, 222509};

}  // namespace

NPARHodgesLehmannTwoIndep::NPARHodgesLehmannTwoIndep(std::unique_ptr<MCSettings> settings_)
    : TwoSampleTest(std::move(settings_))
{
}

// Given groups, or the grouping field's two observed categories: the smaller code first.
bool NPARHodgesLehmannTwoIndep::ChooseGroups()
{
    groups.ReadSingleOrLists(*settings);
    CategoryCounts counts;
    if (!groups.UserSpecified() && univariateResults != nullptr &&
        univariateResults->GetCategoryCounts(groupIndex, counts)) {
        std::vector<double> observed;
        for (const auto& [code, count] : counts) {
            if (count >= 1) observed.push_back(code);
        }
        if (observed.size() == 2)
            groups.SetLists({observed[0]}, {observed[1]}, false);
    }
    if (const int32_t code = groups.Validate(univariateResults, groupIndex, kGroupErrors); code != 0) {
        AddError(code);
        return false;
    }
    return true;
}

MCStatus NPARHodgesLehmannTwoIndep::Initialize()
{
    settings->GetSettingValByName("confidenceLevel", confidenceLevel);
    if (FailedAlready() || !ReadFieldSettings() || !ChooseGroups())
        return status;
    ReserveLists();
    passesRemaining = 1;
    return status;
}

void NPARHodgesLehmannTwoIndep::ReserveLists()
{
    CategoryCounts counts;
    if (weightIndex >= 0 || univariateResults == nullptr || !univariateResults->GetCategoryCounts(groupIndex, counts))
        return;
    std::size_t records[2] = {0, 0};
    for (const auto& [code, count] : counts) {
        const int32_t group = groups.GroupOf(code);
        if (group <= 1 && count > 0) records[group] += static_cast<std::size_t>(count);
    }
    for (std::size_t g = 0; g < 2; ++g) {
        values[g].values.reserve(records[g]);
        values[g].weights.reserve(records[g]);
    }
}

void NPARHodgesLehmannTwoIndep::CloseTieBlock()
{
    if (blockSize > 1) {
        const auto t = static_cast<double>(blockSize);
        tieTerm += t * t * t - t;
    }
}

// A record is a run of one.
MCStatus NPARHodgesLehmannTwoIndep::ProcessRecord(const Record* record)
{
    return ProcessRun(RecordRun{record->Data(), record->Size(), 1});
}

namespace {

// `ifTrue` or `ifFalse` by masking their bits: no branch, whatever the compiler would make of a
// choice between doubles.
inline double Pick(bool which, double ifTrue, double ifFalse)
{
    const uint64_t mask = -static_cast<uint64_t>(which);
    return std::bit_cast<double>((std::bit_cast<uint64_t>(ifTrue) & mask) | (std::bit_cast<uint64_t>(ifFalse) & ~mask));
}

// A group's list as a run fills it: where it ends, and its last entry's value and weight (NaN,
// which equals nothing, when it has none).
struct ListEnd {
    double* values;
    double* weights;
    std::size_t size;
    double last;
    double lastWeight;
};

ListEnd EndOf(ShiftDifferences::Group& list, std::size_t size)
{
    const bool empty = size == 0;
    return {list.values.data(), list.weights.data(), size,
            empty ? std::numeric_limits<double>::quiet_NaN() : list.values[size - 1],
            empty ? 0.0 : list.weights[size - 1]};
}

}  // namespace

void NPARHodgesLehmannTwoIndep::MakeRoom(std::size_t records)
{
    for (std::size_t g = 0; g < 2; ++g) {
        ShiftDifferences::Group& list = values[g];
        if (used[g] + records <= list.values.size()) continue;
        const std::size_t room = std::max(used[g] + records, list.values.size() + std::max<std::size_t>(1024, used[g] / 8));
        list.values.resize(room);
        list.weights.resize(room);
    }
}

// The rows read in place (no group distributions to feed). The records of the two groups
// interleave at random and half of them tie the one before, in no pattern a branch could follow:
// an entry is written at the list's end, or over its last entry when that holds x (its value, of
// either zero's sign, kept, and the weights added), chosen by arithmetic; the tie term takes a
// block's t^3 - t when the block closes (0 for a block of one), times 0 otherwise.
MCStatus NPARHodgesLehmannTwoIndep::ProcessRun(const RecordRun& run)
{
    if (Failed())
        return status;
    MakeRoom(run.count);
    const auto value = static_cast<std::size_t>(variableIndex);
    const auto grouping = static_cast<std::size_t>(groupIndex);
    ListEnd ends[2] = {EndOf(values[0], used[0]), EndOf(values[1], used[1])};
    int64_t count[2] = {n[0], n[1]};
    tie_rule::GroupOpener opener = block;
    int64_t size = blockSize;
    double ties = tieTerm;
    for (std::size_t i = 0; i < run.count; ++i) {
        const double* row = run.Row(i);
        const int32_t group = groups.GroupOf(row[grouping]);
        const int64_t w = WeightOf(row);
        if (group > 1 || w <= 0)
            continue;
        const double x = row[value];
        count[group] += w;
        ListEnd& end = ends[group];
        const bool same = x == end.last;
        const std::size_t at = end.size - static_cast<std::size_t>(same);
        const double stored = Pick(same, end.last, x);
        const double weight = Pick(same, end.lastWeight, 0.0) + static_cast<double>(w);
        end.values[at] = stored;
        end.weights[at] = weight;
        end.size = at + 1;
        end.last = stored;
        end.lastWeight = weight;
        const bool opens = opener.Opens(x);
        const auto t = static_cast<double>(size);
        ties += (t * t * t - t) * static_cast<double>(opens);
        size = w + (size & -static_cast<int64_t>(!opens));
    }
    used[0] = ends[0].size;
    used[1] = ends[1].size;
    n[0] = count[0];
    n[1] = count[1];
    block = opener;
    blockSize = size;
    tieTerm = ties;
    return status;
}

MCStatus NPARHodgesLehmannTwoIndep::EndPass()
{
    passesRemaining = 0;
    if (Failed())
        return status;
    CloseTieBlock();
    for (std::size_t g = 0; g < 2; ++g) {
        values[g].values.resize(used[g]);
        values[g].weights.resize(used[g]);
    }
    if (n[0] + n[1] == 0)
        AddError(test_codes::kNoValidCases);
    else if (n[0] == 0 || n[1] == 0)
        AddError(kGroupErrors.notTwoCategories);
    else
        Compute();
    for (auto& list : values) list = ShiftDifferences::Group();
    return status;
}

// Sizes and products in doubles: n1 n2 and N^3 overflow 32-bit integers. The estimate and both
// limits are selected from one bracket narrowed for all three first.
void NPARHodgesLehmannTwoIndep::Compute()
{
    ShiftDifferences differences(std::move(values[0]), std::move(values[1]));
    const double m = differences.TotalWeight();
    const double half = std::floor(m / 2.0);
    const auto n1 = static_cast<double>(n[0]);
    const auto n2 = static_cast<double>(n[1]);
    const double total = n1 + n2;
    const double meanU = n1 * n2 / 2.0;
    standardError = std::sqrt((1.0 - tieTerm / ((total * total - 1.0) * total)) * (total + 1.0) * n1 * n2 / 12.0);
    const double z = MCDistFun::IdfStdNorm(1.0 - (1.0 - confidenceLevel) / 2.0);
    const double lowerRank = std::floor(meanU - z * standardError) + 1.0;
    const double upperRank = std::ceil(meanU + z * standardError);
    differences.Focus(std::min(lowerRank, half), std::max(upperRank, half + 1.0));
    if (std::fmod(m, 2.0) == 0.0) {
        const auto [below, above] = differences.KthAndNext(half);
        estimate = (below + above) / 2.0;
    } else {
        estimate = differences.KthSmallest(half + 1.0);
    }
    lower = differences.KthSmallest(lowerRank);
    upper = differences.KthSmallest(upperRank);
}

std::unique_ptr<XMLElement> NPARHodgesLehmannTwoIndep::CreateResult()
{
    auto algorithm = result_tables::CreateAlgorithm("IHodgesLehmannEstimateGroups", result_kind::kConfidenceInterval,
                                                    result_kind::kIndependentSamples);
    AddCondition(*algorithm, "AllDistinctValuesUsed_I_HodgesLehman_2",
                 {result_tables::FormatInteger(variableIndex), result_tables::FormatInteger(groupIndex)});
    AddMessageTable(*algorithm);
    if (Failed())
        return algorithm;
    XMLElement* table = result_tables::AddStructuredTable(*algorithm, "StatisticsResult");
    result_tables::AddDoubleAttribute(*table, "Estimate", estimate);
    XMLElement* interval = result_tables::AddStructuredTable(*table, "Asymptotic");
    result_tables::AddDoubleAttribute(*interval, "Lower", lower);
    result_tables::AddDoubleAttribute(*interval, "Upper", upper);
    return algorithm;
}
