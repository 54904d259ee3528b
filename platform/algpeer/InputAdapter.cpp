/*
 * Turns a parsed host data model into an MCVarList, then serves the host's value rows through a
 * DataHelper, either copied record by record or handed out as whole runs. BuildVarlist must
 * succeed first. It fills varList_ and columns_ (the host column behind each variable) and sets
 * built_, which every read checks. ReadRecord picks host values through columns_ when copies were
 * dropped. ReadRun and ReadsRuns only apply when columns_ covers every host field in order. Rewind
 * asks the host to restart its rows.
 */
#include "InputAdapter.h"

#include <set>

namespace algpeer {

namespace {
// Result for a failure the adapter finds itself, as opposed to a non-zero result returned by the
// host helper.
constexpr uint32_t kReadFailed = 1;
}

InputAdapter::InputAdapter(hostsvc::DataHelper* data, const PeerDataModel* model, bool dropCopies,
                           bool ordinalAsNominal, bool ignoreWeight, bool keepLabels,
                           bool deliverRecords)
    : data_(data),
      model_(model),
      dropCopies_(dropCopies),
      ordinalAsNominal_(ordinalAsNominal),
      ignoreWeight_(ignoreWeight),
      keepLabels_(keepLabels),
      deliverRecords_(deliverRecords) {}

std::unique_ptr<IMCVariable> InputAdapter::MakeVariable(const PeerField& field) const {
    // Without keepLabels, both the variable and its categories get empty labels.
    std::string label = keepLabels_ ? field.label : std::string();
    if (field.level == FieldLevel::Continuous) {
        // A continuous field with string storage yields no variable, which makes BuildVarlist
        // fail.
        if (field.storage == kStorageString) return nullptr;
        return std::make_unique<MCContVar>(field.name, std::move(label), field.storage);
    }
    std::vector<MCCategory> categories = field.categories;
    if (!keepLabels_) {
        for (auto& category : categories) category.label.clear();
    }
    // Ordinal only when the field is ordinal and ordinalAsNominal was not asked for.
    bool ordinal = field.level == FieldLevel::Ordinal && !ordinalAsNominal_;
    return std::make_unique<MCCatVar>(field.name, std::move(label), field.storage,
                                      field.storage == kStorageString, ordinal, std::move(categories));
}

bool InputAdapter::BuildVarlist() {
    // Everything is reset first, so a failed rebuild leaves built_ false and no half-built list
    // for the reads.
    varList_ = MCVarList();
    columns_.clear();
    built_ = false;
    if (model_ == nullptr) return false;
    std::set<std::string> names;
    for (std::size_t column = 0; column < model_->fields.size(); ++column) {
        const PeerField& field = model_->fields[column];
        // A skipped field gets no entry in columns_, so records later carry fewer values than the
        // host row.
        if (dropCopies_ && !field.copyOf.empty()) continue;
        auto variable = MakeVariable(field);
        // A duplicate name or an unbuildable field abandons the whole list, and built_ stays
        // false.
        if (!variable || !names.insert(field.name).second) return false;
        varList_.AddNewVar(std::move(variable));
        columns_.push_back(column);
    }
    if (!model_->frequencyWeight.empty() && !ignoreWeight_) {
        int32_t index = varList_.FindVariable(model_->frequencyWeight);
        // A weight name that no variable in the built list carries fails the build.
        if (index < 0) return false;
        varList_.SetFreqWeightVariable(index);
    }
    built_ = true;
    return true;
}

uint32_t InputAdapter::ReadRecord(Record& record, bool& got, int32_t* status) {
    got = false;
    if (!deliverRecords_ || !built_ || data_ == nullptr) return kReadFailed;
    const double* values = nullptr;
    uint64_t count = 0;
    uint32_t result = data_->next(values, count, status);
    // A host failure passes through unchanged, with the host's status.
    if (result != 0) return result;
    // No values and no failure means the end of the data, and got stays false.
    if (values == nullptr) return 0;
    // A row must hold exactly one value per model field, or the indices in columns_ could read
    // past it.
    if (count != model_->fields.size()) return kReadFailed;
    // When no field was dropped the row is copied whole. For example, model fields 0..4 with field
    // 2 dropped give columns_ {0,1,3,4} and a four-value record.
    if (columns_.size() == count) {
        record.Assign(values, static_cast<std::size_t>(count));
    } else {
        record.Resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) record[i] = values[columns_[i]];
    }
    got = true;
    return 0;
}

// Runs hand out host rows untouched, so every field must be kept; with a dropped copy, the row
// width would not match the variable count.
bool InputAdapter::ReadsRuns() const {
    return deliverRecords_ && built_ && data_ != nullptr && data_->hasRuns() &&
           columns_.size() == model_->fields.size();
}

uint32_t InputAdapter::ReadRun(RecordRun& run, std::size_t max, int32_t* status) {
    // Cleared first, so a failure or the end leaves run empty with count 0.
    run = RecordRun{};
    if (!ReadsRuns()) return kReadFailed;
    const double* values = nullptr;
    uint64_t width = 0;
    uint64_t records = 0;
    uint32_t result = data_->nextRun(max, values, width, records, status);
    if (result != 0) return result;
    if (values == nullptr || records == 0) return 0;
    // Rows of another width, or more records than were asked for, are refused.
    if (width != model_->fields.size() || records > max) return kReadFailed;
    // The run points into the host's memory, and the last member comes from the helper's
    // keepsRuns.
    run = RecordRun{values, static_cast<std::size_t>(width), static_cast<std::size_t>(records), data_->keepsRuns()};
    return 0;
}

uint32_t InputAdapter::Rewind(int32_t* status) {
    // Unlike the reads, this does not need BuildVarlist, only delivery and a helper.
    if (!deliverRecords_ || data_ == nullptr) return kReadFailed;
    return data_->reset(status);
}

}  // namespace algpeer
