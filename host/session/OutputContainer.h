#pragma once
// The output container "StatXML" the library stores its result document in. Entries are held in
// memory while the analysis runs and written to OUT/StatXML only when the run has succeeded
// (Commit), so a failed or cancelled run leaves the output folder as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cfapi/cf_api.h"

struct StoredEntry {
    std::string name;       // the metadata's entryName: a plain file name
    std::string mediaType;
    std::string metadata;   // the metadata text as the library gave it
    std::string data;
};

class OutputContainer {
public:
    static constexpr const char* kName = "StatXML";

    OutputContainer();
    OutputContainer(const OutputContainer&) = delete;
    OutputContainer& operator=(const OutputContainer&) = delete;

    // Opens the container for writing, dropping what an earlier opening stored.
    CFContainerFile* Open();
    bool Closed() const { return closed_; }
    const std::vector<StoredEntry>& Entries() const { return entries_; }
    // Why the last putEntry was refused (empty when none was).
    const std::string& Problem() const { return problem_; }

    // Writes each entry to `outDir`/StatXML/<name> and its metadata to <name>.meta; creates the
    // folders. Refuses to replace any of `keep` (the input files). Returns the entry paths.
    // `cancelled` as for WriteFilesAtomically: a cancel before the first rename writes no file.
    std::vector<std::filesystem::path> Commit(const std::filesystem::path& outDir, const std::vector<std::filesystem::path>& keep,
                                              const std::function<bool()>& cancelled = {}) const;

private:
    static std::uint32_t PutEntry(void* handle, const char* streamKey, const char* metadata, const char* data,
                                  std::uint64_t size, std::int32_t* status);
    static std::uint32_t Close(void* handle, std::int32_t* status);
    std::uint32_t Store(const char* metadata, const char* data, std::uint64_t size);

    CFContainerFile file_{};
    std::vector<StoredEntry> entries_;
    bool closed_ = false;
    std::string problem_;
};
