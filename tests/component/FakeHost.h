// A host in miniature for driving the library: a CFContext whose callbacks read and record
// plain members, an iterator over an in-memory table, and a container that keeps its entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cfapi/cf_api.h"

class FakeIterator {
public:
    FakeIterator(std::string preparedModel, std::vector<std::vector<double>> rows);
    CFIterator* get() { return &iterator_; }
    // The host hands out its iterator positioned on the first record.
    void Restart() { position_ = 0; }

    std::string model;
    std::vector<std::vector<double>> rows;
    CFRecordCounts counts{};
    std::size_t failAtRow = SIZE_MAX;  // next() fails when it reaches this row
    int resets = 0;
    int recordsDelivered = 0;

private:
    static uint32_t GetModel(void* handle, const char** xml, int32_t* status);
    static uint32_t Next(void* handle, const double** values, uint64_t* count, int32_t* status);
    static uint32_t Reset(void* handle, int32_t* status);
    static uint32_t GetCounts(void* handle, CFRecordCounts* counts, int32_t* status);

    CFIterator iterator_{};
    std::size_t position_ = 0;
};

struct StoredEntry {
    std::string container;
    std::string metadata;
    std::string data;
    bool streamKeyWasNull = false;
};

class FakeHost {
public:
    FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    CFContext* context() { return &context_; }
    CFHost* host() { return &host_; }
    CFProgress* progressSink() { return &progress_; }

    std::string parameters;
    std::string inputModel;
    FakeIterator* input = nullptr;  // null: the host refuses the iterator
    int32_t modelIdentifier = 42;
    uint32_t notifyResult = 0;
    uint32_t putResult = 0;
    uint32_t closeResult = 0;

    std::vector<std::vector<int32_t>> notifications;
    std::vector<StoredEntry> entries;  // entries whose container was closed successfully
    // Every committed entry must parse as a result document; off only where a test stores
    // text that is not one on purpose.
    bool checkDocuments = true;
    std::vector<int32_t> containerModes;
    int closes = 0;
    std::vector<std::pair<double, double>> progress;
    std::function<void()> onProgress;  // called after each progress report

private:
    static FakeHost& Self(void* handle) { return *static_cast<FakeHost*>(handle); }
    static uint32_t GetParameters(void* handle, const char** xml, int32_t* status);
    static uint32_t GetInputDataModel(void* handle, const char** xml, int32_t* status);
    static uint32_t GetModelIdentifier(void* handle, int32_t* id, int32_t* status);
    static uint32_t GetInputIterator(void* handle, int32_t index, CFIterator** iterator, int32_t* status);
    static uint32_t Notify(void* handle, const int32_t* codes, uint64_t count, int32_t* status);
    static uint32_t GetOutputContainer(void* handle, const char* name, int32_t mode, CFContainerFile** file,
                                       int32_t* status);
    static uint32_t PutEntry(void* handle, const char* streamKey, const char* metadata, const char* data,
                             uint64_t size, int32_t* status);
    static uint32_t Close(void* handle, int32_t* status);
    static uint32_t Report(void* handle, double done, double total, int32_t* status);

    CFHost host_{};
    CFContext context_{};
    CFContainerFile container_{};
    std::string openContainer_;
    std::vector<StoredEntry> pending_;
    CFProgress progress_{};
};

// Data models in the host's XML form.
std::string ContinuousField(const std::string& name, const std::string& storage = "real");
std::string CategoricalField(const std::string& name, const std::string& level,
                             const std::vector<std::string>& values, const std::string& storage = "integer");
std::string DataModel(const std::vector<std::string>& fields, const std::string& weight = "");
// A parameter document from its children.
std::string Parameters(const std::vector<std::string>& children);
std::string StringList(const std::string& name, const std::vector<std::string>& items);
