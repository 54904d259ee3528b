#include "host/session/PreparedRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// One field's missing test with what it needs at hand: its codes (categorical) or values, and
// the user-missing categories or values that count, none unless the plan excludes them.
class MissingTest {
public:
    MissingTest(const ResolvedField& field, bool excludeUserMissing) {
        if (field.Categorical()) {
            codes_ = field.codes.data();
            for (const ResolvedCategory& category : field.categories) {
                userCodes_.push_back(excludeUserMissing && category.userMissing ? 1 : 0);
            }
            if (std::find(userCodes_.begin(), userCodes_.end(), 1) == userCodes_.end()) userCodes_.clear();
        } else {
            values_ = field.values.data();
            if (excludeUserMissing) userNumbers_ = field.missingNumbers;
        }
    }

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
};

class Preparer {
public:
    Preparer(const ResolvedData& data, const DeliveryPlan& plan) : data_(data), plan_(plan) {
        missing_.reserve(data.fields.size());
        for (std::size_t f = 0; f < data.fields.size(); ++f) missing_.emplace_back(data.fields[f], plan.excludeUserMissing[f] != 0);
        for (const std::size_t field : plan.listwise) listwise_.push_back(&missing_[field]);
        for (const DeliveredColumn& column : plan.columns) columns_.push_back(SourceOf(column));
        weighted_ = plan.weightField >= 0;
        if (weighted_) {
            weightMissing_ = &missing_[static_cast<std::size_t>(plan.weightField)];
            weights_ = data.fields[static_cast<std::size_t>(plan.weightField)].values.data();
        }
    }

    PreparedRecords Run() {
        PreparedRecords records = NoRecords(plan_);
        records.values.reserve(data_.RowCount() * records.width);
        for (std::size_t row = 0; row < data_.RowCount(); ++row) AddRow(records, row);
        return records;
    }

private:
    const ResolvedData& data_;
    const DeliveryPlan& plan_;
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
            source.codes = field.codes.data();
            source.remap = column.remap.data();
        } else {
            source.values = field.values.data();
            source.weight = static_cast<int>(column.field) == plan_.weightField;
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
        if ((*column.missing)(row)) return column.codes != nullptr ? -1.0 : CF_SYSMIS;
        if (column.codes != nullptr) return column.remap[static_cast<std::size_t>(column.codes[row])];
        return column.weight ? weight : column.values[row];
    }

    void AddRow(PreparedRecords& records, std::size_t row) const {
        const double weight = Weight(row);
        if (weight == 0.0) {
            ++records.totals.badWeightCount;
            return;
        }
        for (const MissingTest* missing : listwise_) {
            if ((*missing)(row)) {
                ++records.totals.droppedCount;
                records.totals.weightedDroppedCount += weight;
                return;
            }
        }
        for (const ColumnSource& column : columns_) records.values.push_back(Value(column, row, weight));
        if (weighted_) records.weights.push_back(weight);
        ++records.rows;
        ++records.totals.unweightedCount;
        records.totals.weightedCount += weight;
    }
};

bool IsLoneValueColumn(const ResolvedData& data, const DeliveryPlan& plan) {
    if (plan.columns.size() != 1 || plan.weightField >= 0 || plan.columns[0].how != Delivery::Value) return false;
    const std::size_t field = plan.columns[0].field;
    for (const std::size_t listwise : plan.listwise) {
        if (listwise != field) return false;
    }
    return !data.fields[field].Categorical();
}

// The lone column's values become the records in place, with the rules Preparer applies.
PreparedRecords TakeLoneColumn(ResolvedData& data, const DeliveryPlan& plan) {
    const std::size_t index = plan.columns[0].field;
    ResolvedField& field = data.fields[index];
    const bool listwise = !plan.listwise.empty();
    const bool excluded = plan.excludeUserMissing[index] != 0;
    PreparedRecords records = NoRecords(plan);
    records.values = std::move(field.values);
    std::vector<double>& values = records.values;
    std::size_t kept = 0;
    for (std::size_t row = 0; row < values.size(); ++row) {
        const double value = values[row];
        const bool missing = value == CF_SYSMIS || (excluded && field.IsUserMissingValue(value));
        if (missing && listwise) continue;
        values[kept++] = missing ? CF_SYSMIS : value;
    }
    records.totals.droppedCount = static_cast<double>(values.size() - kept);
    records.totals.weightedDroppedCount = records.totals.droppedCount;
    values.resize(kept);
    records.rows = kept;
    records.totals.unweightedCount = static_cast<double>(kept);
    records.totals.weightedCount = static_cast<double>(kept);
    return records;
}

}  // namespace

PreparedRecords PrepareRecords(const ResolvedData& data, const DeliveryPlan& plan) { return Preparer(data, plan).Run(); }

PreparedRecords TakeRecords(ResolvedData& data, const DeliveryPlan& plan) {
    PreparedRecords records = IsLoneValueColumn(data, plan) ? TakeLoneColumn(data, plan) : PrepareRecords(data, plan);
    data.ReleaseValues();
    return records;
}

PreparedRecords NoRecords(const DeliveryPlan& plan) {
    PreparedRecords records;
    records.width = plan.columns.size();
    return records;
}
