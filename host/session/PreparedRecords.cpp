#include "host/session/PreparedRecords.h"

#include <cmath>

namespace {

class Preparer {
public:
    Preparer(const ResolvedData& data, const DeliveryPlan& plan) : data_(data), plan_(plan) {}

    PreparedRecords Run() {
        PreparedRecords records = NoRecords(plan_);
        records.values.reserve(data_.RowCount() * records.width);
        for (std::size_t row = 0; row < data_.RowCount(); ++row) AddRow(records, row);
        return records;
    }

private:
    const ResolvedData& data_;
    const DeliveryPlan& plan_;

    bool IsMissing(std::size_t field, std::size_t row) const {
        const ResolvedField& f = data_.fields[field];
        return f.IsSystemMissing(row) || (plan_.excludeUserMissing[field] && f.IsUserMissing(row));
    }

    // The rounded weight, or 0 for a bad weight.
    double Weight(std::size_t row) const {
        if (plan_.weightField < 0) return 1.0;
        const auto field = static_cast<std::size_t>(plan_.weightField);
        if (IsMissing(field, row)) return 0.0;
        const double weight = data_.fields[field].values[row];
        return weight >= 0.5 ? std::round(weight) : 0.0;
    }

    double Value(const DeliveredColumn& column, std::size_t row, double weight) const {
        const ResolvedField& field = data_.fields[column.field];
        if (IsMissing(column.field, row)) return column.how == Delivery::CategoryIndex ? -1.0 : CF_SYSMIS;
        if (column.how == Delivery::CategoryIndex) return column.remap[static_cast<std::size_t>(field.codes[row])];
        return static_cast<int>(column.field) == plan_.weightField ? weight : field.values[row];
    }

    void AddRow(PreparedRecords& records, std::size_t row) const {
        const double weight = Weight(row);
        if (weight == 0.0) {
            ++records.totals.badWeightCount;
            return;
        }
        for (const std::size_t field : plan_.listwise) {
            if (IsMissing(field, row)) {
                ++records.totals.droppedCount;
                records.totals.weightedDroppedCount += weight;
                return;
            }
        }
        for (const DeliveredColumn& column : plan_.columns) records.values.push_back(Value(column, row, weight));
        if (plan_.weightField >= 0) records.weights.push_back(weight);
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
