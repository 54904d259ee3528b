/*
 * Implements the fake host and iterator as C callback tables. Each constructor fills a struct of
 * function pointers whose handle points back at the object, and each static callback casts the
 * handle back to read or record plain members. The iterator serves its rows in order and can fail
 * at a chosen row. Output goes through one container: entries are staged when put, moved to
 * entries only when Close succeeds, and dropped when it fails. The free helpers build data model
 * and parameter XML by string concatenation.
 */
#include "FakeHost.h"

#include "DocumentCheck.h"

// Both counts come from the row count at construction, so three rows give 3.0 and 3.0; later edits
// to rows leave them unchanged.
FakeIterator::FakeIterator(std::string preparedModel, std::vector<std::vector<double>> table)
    : model(std::move(preparedModel)), rows(std::move(table)) {
    counts.unweightedCount = static_cast<double>(rows.size());
    counts.weightedCount = static_cast<double>(rows.size());
    // The callbacks find this object through handle, so it must stay at this address while the
    // library holds the iterator.
    iterator_.handle = this;
    iterator_.getDataModel = &GetModel;
    iterator_.next = &Next;
    iterator_.reset = &Reset;
    iterator_.getCounts = &GetCounts;
}

// Hands out a pointer into model, valid while model is unchanged and the iterator lives.
uint32_t FakeIterator::GetModel(void* handle, const char** xml, int32_t*) {
    *xml = static_cast<FakeIterator*>(handle)->model.c_str();
    return 0;
}

uint32_t FakeIterator::Next(void* handle, const double** values, uint64_t* count, int32_t* status) {
    auto& self = *static_cast<FakeIterator*>(handle);
    // The failure check comes before the end check, so a failAtRow equal to the row count fails at
    // the end instead of reporting it. Position is not advanced, so later calls fail again with 3
    // and status 777.
    if (self.position_ == self.failAtRow) {
        *status = 777;
        return 3;
    }
    // The end is reported as success with a null pointer and a count of zero.
    if (self.position_ >= self.rows.size()) {
        *values = nullptr;
        *count = 0;
        return 0;
    }
    // With rows {{1,2},{3,4}}, the first call hands out the first row with count 2 and moves
    // position to 1. The pointer stays valid while rows is unchanged.
    const auto& row = self.rows[self.position_++];
    *values = row.data();
    *count = row.size();
    ++self.recordsDelivered;
    return 0;
}

uint32_t FakeIterator::Reset(void* handle, int32_t*) {
    auto& self = *static_cast<FakeIterator*>(handle);
    // Only this callback counts in resets; Restart goes back to the first row without counting.
    self.position_ = 0;
    ++self.resets;
    return 0;
}

uint32_t FakeIterator::GetCounts(void* handle, CFRecordCounts* counts, int32_t*) {
    *counts = static_cast<FakeIterator*>(handle)->counts;
    return 0;
}

FakeHost::FakeHost() {
    host_.abiVersion = CF_ABI_VERSION;
    host_.applicationName = "fake host";
    host_.applicationVersion = "0.1";
    host_.copyright = "test copyright";
    context_.handle = this;
    context_.getParameters = &GetParameters;
    context_.getInputDataModel = &GetInputDataModel;
    context_.getModelIdentifier = &GetModelIdentifier;
    context_.getInputIterator = &GetInputIterator;
    context_.notify = &Notify;
    context_.getOutputContainer = &GetOutputContainer;
    container_.handle = this;
    container_.putEntry = &PutEntry;
    container_.close = &Close;
    progress_.handle = this;
    progress_.report = &Report;
}

uint32_t FakeHost::GetParameters(void* handle, const char** xml, int32_t*) {
    *xml = Self(handle).parameters.c_str();
    return 0;
}

uint32_t FakeHost::GetInputDataModel(void* handle, const char** xml, int32_t*) {
    *xml = Self(handle).inputModel.c_str();
    return 0;
}

uint32_t FakeHost::GetModelIdentifier(void* handle, int32_t* id, int32_t*) {
    *id = Self(handle).modelIdentifier;
    return 0;
}

uint32_t FakeHost::GetInputIterator(void* handle, int32_t index, CFIterator** iterator, int32_t* status) {
    FakeHost& self = Self(handle);
    // Only index 0 is served. Restarting on every fetch means a second request also begins at the
    // first record.
    if (index != 0 || self.input == nullptr) {
        *status = 999;
        return 4;
    }
    self.input->Restart();
    *iterator = self.input->get();
    return 0;
}

uint32_t FakeHost::Notify(void* handle, const int32_t* codes, uint64_t count, int32_t*) {
    FakeHost& self = Self(handle);
    // Each call's codes are copied as one entry, and the answer is whatever the test set in
    // notifyResult.
    self.notifications.emplace_back(codes, codes + count);
    return self.notifyResult;
}

uint32_t FakeHost::GetOutputContainer(void* handle, const char* name, int32_t mode, CFContainerFile** file,
                                      int32_t*) {
    FakeHost& self = Self(handle);
    // One container object serves every name. The name is remembered so that entries put
    // afterwards are tagged with it, until another container is opened.
    self.openContainer_ = name;
    self.containerModes.push_back(mode);
    *file = &self.container_;
    return 0;
}

uint32_t FakeHost::PutEntry(void* handle, const char* streamKey, const char* metadata, const char* data,
                            uint64_t size, int32_t* status) {
    FakeHost& self = Self(handle);
    // A nonzero putResult refuses the entry with status 555 and stages nothing.
    if (self.putResult != 0) {
        *status = 555;
        return self.putResult;
    }
    // Data is copied by size, so it may hold zero bytes; of streamKey, only whether it was null is
    // kept.
    self.pending_.push_back({self.openContainer_, metadata, std::string(data, size), streamKey == nullptr});
    return 0;
}

uint32_t FakeHost::Close(void* handle, int32_t* status) {
    FakeHost& self = Self(handle);
    // Every call counts, failing or not; a failing close discards all staged entries.
    ++self.closes;
    if (self.closeResult != 0) {
        self.pending_.clear();
        *status = 666;
        return self.closeResult;
    }
    for (auto& entry : self.pending_) {
        // Each committed entry is checked as a well-formed document unless checkDocuments is off,
        // then moved to entries.
        if (self.checkDocuments) {
            EXPECT_TRUE(document_check::WellFormedDocument(entry.data)) << entry.container;
        }
        self.entries.push_back(std::move(entry));
    }
    self.pending_.clear();
    return 0;
}

uint32_t FakeHost::Report(void* handle, double done, double total, int32_t*) {
    FakeHost& self = Self(handle);
    self.progress.emplace_back(done, total);
    // The hook runs after the report is recorded, so it sees the new pair.
    if (self.onProgress) self.onProgress();
    return 0;
}

std::string ContinuousField(const std::string& name, const std::string& storage) {
    // ContinuousField("a") gives <Field name="a" level="continuous" storage="real"/> with the
    // header's default storage; names are pasted in as they stand.
    return "<Field name=\"" + name + "\" level=\"continuous\" storage=\"" + storage + "\"/>";
}

std::string CategoricalField(const std::string& name, const std::string& level,
                             const std::vector<std::string>& values, const std::string& storage) {
    std::string text = "<Field name=\"" + name + "\" level=\"" + level + "\" storage=\"" + storage + "\">";
    for (const auto& value : values) text += "<Category value=\"" + value + "\"/>";
    return text + "</Field>";
}

std::string DataModel(const std::vector<std::string>& fields, const std::string& weight) {
    // An empty weight leaves out the frequencyWeight attribute.
    std::string text = weight.empty() ? "<DataModel>" : "<DataModel frequencyWeight=\"" + weight + "\">";
    for (const auto& field : fields) text += field;
    return text + "</DataModel>";
}

std::string Parameters(const std::vector<std::string>& children) {
    std::string text = "<parameters>";
    for (const auto& child : children) text += child;
    return text + "</parameters>";
}

std::string StringList(const std::string& name, const std::vector<std::string>& items) {
    std::string text = "<list name=\"" + name + "\" of=\"string\">";
    // StringList("oneSampleVariables", {"a"}) gives <list name="oneSampleVariables"
    // of="string"><item>a</item></list>.
    for (const auto& item : items) text += "<item>" + item + "</item>";
    return text + "</list>";
}
