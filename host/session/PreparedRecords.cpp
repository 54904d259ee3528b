#include "host/session/PreparedRecords.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "host/input/SideBySide.h"

namespace {

// One field's missing test over the rows from a first one on (to the end of its half), with what
// it needs at hand: its codes (categorical) or values, and the user-missing categories or values
// that count, none unless the plan excludes them.
class MissingTest {
public:
    MissingTest(const ResolvedField& field, bool excludeUserMissing, std::size_t first) {
        if (field.Categorical()) {
            codes_ = field.codes.data() + first;
            for (const ResolvedCategory& category : field.categories) {
                userCodes_.push_back(excludeUserMissing && category.userMissing ? 1 : 0);
            }
            if (std::find(userCodes_.begin(), userCodes_.end(), 1) == userCodes_.end()) userCodes_.clear();
        } else {
            values_ = field.ValuesFrom(first);
            if (excludeUserMissing) userNumbers_ = field.missingNumbers;
        }
    }

    // Whether a value counts as missing only when it is the system-missing value.
    bool OnlySystemMissing() const { return codes_ == nullptr && userNumbers_.empty(); }

    bool operator()(std::size_t row) const {
        if (codes_ != nullptr) {
            const std::int32_t code = codes_[row];
            return code < 0 || (!userCodes_.empty() && userCodes_[static_cast<std::size_t>(code)] != 0);
        }
        const double value = values_[row];
        return value == CF_SYSMIS || (!userNumbers_.empty() && std::find(userNumbers_.begin(), userNumbers_.end(), value) != userNumbers_.end());
    }

private:
    const std::int32_t* codes_ = nullptr;
    const double* values_ = nullptr;
    std::vector<char> userCodes_;
    std::vector<double> userNumbers_;
};

// A delivered column with its field's data at hand.
struct ColumnSource {
    const MissingTest* missing = nullptr;
    const std::int32_t* codes = nullptr;   // CategoryIndex
    const std::int32_t* remap = nullptr;   // CategoryIndex
    const double* values = nullptr;        // Value
    bool weight = false;                   // the weight field: its rounded weight
    bool asRead = false;                   // Value, delivered as it is (a missing one is CF_SYSMIS already)
};

// The records of the rows [first, end), which lie in one half of the file, as one part; their
// totals are added to those given.
class Preparer {
public:
    Preparer(const ResolvedData& data, const DeliveryPlan& plan, std::size_t first, std::size_t end)
        : data_(data), plan_(plan), first_(first), end_(end) {
        missing_.reserve(data.fields.size());
        for (std::size_t f = 0; f < data.fields.size(); ++f) missing_.emplace_back(data.fields[f], plan.excludeUserMissing[f] != 0, first);
        for (const std::size_t field : plan.listwise) listwise_.push_back(&missing_[field]);
        for (const DeliveredColumn& column : plan.columns) columns_.push_back(SourceOf(column));
        weighted_ = plan.weightField >= 0;
        if (weighted_) {
            weightMissing_ = &missing_[static_cast<std::size_t>(plan.weightField)];
            weights_ = data.fields[static_cast<std::size_t>(plan.weightField)].ValuesFrom(first);
        }
    }

    RecordPart Run(CFRecordCounts& totals) const {
        RecordPart part;
        part.values.reserve((end_ - first_) * plan_.columns.size());
        std::size_t counts[3] = {};  // by Fate
        for (std::size_t row = 0; row < end_ - first_; ++row) ++counts[AddRow(part, totals, row)];
        // Counts of whole records are whole numbers: added at once, they are what adding 1 at a
        // time gives, and so are the weighted counts without a weight.
        totals.unweightedCount += static_cast<double>(counts[Kept]);
        totals.droppedCount += static_cast<double>(counts[Dropped]);
        totals.badWeightCount += static_cast<double>(counts[BadWeight]);
        if (!weighted_) {
            totals.weightedCount += static_cast<double>(counts[Kept]);
            totals.weightedDroppedCount += static_cast<double>(counts[Dropped]);
        }
        return part;
    }

private:
    const ResolvedData& data_;
    const DeliveryPlan& plan_;
    std::size_t first_, end_;
    std::vector<MissingTest> missing_;  // per field
    std::vector<const MissingTest*> listwise_;
    std::vector<ColumnSource> columns_;
    bool weighted_ = false;
    const MissingTest* weightMissing_ = nullptr;
    const double* weights_ = nullptr;

    ColumnSource SourceOf(const DeliveredColumn& column) const {
        const ResolvedField& field = data_.fields[column.field];
        ColumnSource source;
        source.missing = &missing_[column.field];
        if (column.how == Delivery::CategoryIndex) {
            source.codes = field.codes.data() + first_;
            source.remap = column.remap.data();
        } else {
            source.values = field.ValuesFrom(first_);
            source.weight = static_cast<int>(column.field) == plan_.weightField;
            source.asRead = !source.weight && source.missing->OnlySystemMissing();
        }
        return source;
    }

    // The rounded weight, or 0 for a bad weight.
    double Weight(std::size_t row) const {
        if (!weighted_) return 1.0;
        if ((*weightMissing_)(row)) return 0.0;
        const double weight = weights_[row];
        return weight >= 0.5 ? std::round(weight) : 0.0;
    }

    static double Value(const ColumnSource& column, std::size_t row, double weight) {
        if (column.asRead) return column.values[row];
        if ((*column.missing)(row)) return column.codes != nullptr ? -1.0 : CF_SYSMIS;
        if (column.codes != nullptr) return column.remap[static_cast<std::size_t>(column.codes[row])];
        return column.weight ? weight : column.values[row];
    }

    enum Fate { Kept, Dropped, BadWeight };

    // Adds the row's record, or says why not; weights are summed in record order.
    Fate AddRow(RecordPart& part, CFRecordCounts& totals, std::size_t row) const {
        const double weight = Weight(row);
        if (weight == 0.0) return BadWeight;
        for (const MissingTest* missing : listwise_) {
            if ((*missing)(row)) {
                if (weighted_) totals.weightedDroppedCount += weight;
                return Dropped;
            }
        }
        for (const ColumnSource& column : columns_) part.values.push_back(Value(column, row, weight));
        ++part.rows;
        if (weighted_) {
            part.weights.push_back(weight);
            totals.weightedCount += weight;
        }
        return Kept;
    }
};

void AddPart(PreparedRecords& records, RecordPart part) {
    records.rows += part.rows;
    if (part.rows > 0) records.parts.push_back(std::move(part));
}

void AddTotals(CFRecordCounts& to, const CFRecordCounts& more) {
    to.unweightedCount += more.unweightedCount;
    to.weightedCount += more.weightedCount;
    to.droppedCount += more.droppedCount;
    to.weightedDroppedCount += more.weightedDroppedCount;
    to.badWeightCount += more.badWeightCount;
}

// Rounded weights are whole numbers: while all of them together stay below 2^53, every partial
// sum is exact and the parts' totals add up to the one-pass totals whatever the order.
bool ExactInAnyOrder(const CFRecordCounts& totals) { return totals.weightedCount + totals.weightedDroppedCount < 0x1p53; }

// The parts one after the other, their totals summed in record order as one pass sums them.
PreparedRecords PrepareInTurn(const ResolvedData& data, const DeliveryPlan& plan, std::size_t split) {
    PreparedRecords records = NoRecords(plan);
    AddPart(records, Preparer(data, plan, 0, split).Run(records.totals));
    if (split < data.RowCount()) AddPart(records, Preparer(data, plan, split, data.RowCount()).Run(records.totals));
    return records;
}

PreparedRecords PrepareSideBySide(const ResolvedData& data, const DeliveryPlan& plan, std::size_t split) {
    CFRecordCounts firstTotals{}, secondTotals{};
    RecordPart first, second;
    RunSideBySide([&] { first = Preparer(data, plan, 0, split).Run(firstTotals); },
                  [&] { second = Preparer(data, plan, split, data.RowCount()).Run(secondTotals); });
    PreparedRecords records = NoRecords(plan);
    AddTotals(records.totals, firstTotals);
    AddTotals(records.totals, secondTotals);
    if (!ExactInAnyOrder(records.totals)) return PrepareInTurn(data, plan, split);
    AddPart(records, std::move(first));
    AddPart(records, std::move(second));
    return records;
}

bool IsLoneValueColumn(const ResolvedData& data, const DeliveryPlan& plan) {
    if (plan.columns.size() != 1 || plan.weightField >= 0 || plan.columns[0].how != Delivery::Value) return false;
    const std::size_t field = plan.columns[0].field;
    for (const std::size_t listwise : plan.listwise) {
        if (listwise != field) return false;
    }
    return !data.fields[field].Categorical();
}

// Keeps the part's values that are delivered, in place; returns how many were dropped.
std::size_t KeepDelivered(RecordPart& part, const ResolvedField& field, bool listwise, bool excluded) {
    std::vector<double>& values = part.values;
    std::size_t kept = 0;
    for (std::size_t row = 0; row < values.size(); ++row) {
        const double value = values[row];
        const bool missing = value == CF_SYSMIS || (excluded && field.IsUserMissingValue(value));
        if (missing && listwise) continue;
        values[kept++] = missing ? CF_SYSMIS : value;
    }
    const std::size_t dropped = values.size() - kept;
    values.resize(kept);
    part.rows = kept;
    return dropped;
}

// The lone column's values become the records in place (a part for each half they were read in),
// with the rules Preparer applies.
PreparedRecords TakeLoneColumn(ResolvedData& data, const DeliveryPlan& plan) {
    const std::size_t index = plan.columns[0].field;
    ResolvedField& field = data.fields[index];
    const bool listwise = !plan.listwise.empty();
    const bool excluded = plan.excludeUserMissing[index] != 0;
    PreparedRecords records = NoRecords(plan);
    std::size_t dropped = 0;
    for (std::vector<double>* half : {&field.values, &field.moreValues}) {
        RecordPart part;
        part.values = std::move(*half);
        dropped += KeepDelivered(part, field, listwise, excluded);
        AddPart(records, std::move(part));
    }
    records.totals.droppedCount = static_cast<double>(dropped);
    records.totals.weightedDroppedCount = records.totals.droppedCount;
    records.totals.unweightedCount = static_cast<double>(records.rows);
    records.totals.weightedCount = static_cast<double>(records.rows);
    return records;
}

}  // namespace

// Values held in two halves make two parts, split where the halves meet; values in one piece are
// split in the middle only when the parts are prepared at once.
PreparedRecords PrepareRecords(const ResolvedData& data, const DeliveryPlan& plan, std::size_t partsFrom) {
    const std::size_t rows = data.RowCount();
    const bool atOnce = rows >= std::max<std::size_t>(partsFrom, 2) && std::thread::hardware_concurrency() >= 2;
    std::size_t split = data.SecondHalf();
    if (split == rows && atOnce) split = rows / 2;
    return atOnce ? PrepareSideBySide(data, plan, split) : PrepareInTurn(data, plan, split);
}

PreparedRecords TakeRecords(ResolvedData& data, const DeliveryPlan& plan, std::size_t partsFrom) {
    PreparedRecords records = IsLoneValueColumn(data, plan) ? TakeLoneColumn(data, plan) : PrepareRecords(data, plan, partsFrom);
    data.ReleaseValues();
    return records;
}

PreparedRecords::Place PreparedRecords::Locate(std::size_t row) const {
    Place place{0, row};
    while (place.part < parts.size() && place.row >= parts[place.part].rows) place.row -= parts[place.part++].rows;
    return place;
}

const double* PreparedRecords::Row(std::size_t row) const {
    const Place place = Locate(row);
    return parts[place.part].values.data() + place.row * width;
}

PreparedRecords NoRecords(const DeliveryPlan& plan) {
    PreparedRecords records;
    records.width = plan.columns.size();
    return records;
}
