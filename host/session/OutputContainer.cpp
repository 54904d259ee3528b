/*
 * Holds the output container the library writes into, through a CFContainerFile record whose
 * handle is this object. PutEntry forwards each entry to Store, which checks it and keeps it in
 * memory, and Close only marks the container closed. Open resets entries, the closed flag and the
 * problem. Commit later writes every entry and its metadata to disk in one atomic batch.
 */
#include "host/session/OutputContainer.h"

#include <pugixml.hpp>

#include "host/session/AtomicFile.h"
#include "host/cli/HostError.h"

namespace {

// An entry name must stay inside the container folder.
bool IsPlainFileName(const std::string& name) {
    // "result.xml" passes, while "..", "a/b" and hidden names such as ".x" are refused.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.front() != '.';
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Any error, such as a path that does not exist yet, counts as not the same file.
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

OutputContainer::OutputContainer() { file_ = CFContainerFile{this, &PutEntry, nullptr, nullptr, &Close}; }

CFContainerFile* OutputContainer::Open() {
    entries_.clear();
    closed_ = false;
    problem_.clear();
    return &file_;
}

// The stream key is ignored; the file name comes only from the metadata.
std::uint32_t OutputContainer::PutEntry(void* handle, const char*, const char* metadata, const char* data, std::uint64_t size, std::int32_t*) {
    return static_cast<OutputContainer*>(handle)->Store(metadata, data, size);
}

std::uint32_t OutputContainer::Close(void* handle, std::int32_t*) {
    static_cast<OutputContainer*>(handle)->closed_ = true;
    return 0;
}

std::uint32_t OutputContainer::Store(const char* metadata, const char* data, std::uint64_t size) {
    // Null data is accepted only with size 0.
    if (metadata == nullptr || (data == nullptr && size != 0)) {
        problem_ = "the library stored an entry without metadata or data";
        return 1;
    }
    if (closed_) {
        problem_ = "the library stored an entry after closing the container";
        return 1;
    }
    pugi::xml_document doc;
    // Unparseable metadata gives an empty root, whose attributes read as empty, so the name check
    // below refuses it.
    const pugi::xml_node root = doc.load_string(metadata) ? doc.child("Metadata") : pugi::xml_node();
    StoredEntry entry{root.attribute("entryName").value(), root.attribute("mediaType").value(), metadata,
                      std::string(data == nullptr ? "" : data, size)};
    if (!root || !IsPlainFileName(entry.name)) {
        problem_ = "the library stored an entry whose metadata names no usable file name: " + std::string(metadata);
        return 1;
    }
    entries_.push_back(std::move(entry));
    return 0;
}

std::vector<std::filesystem::path> OutputContainer::Commit(const std::filesystem::path& outDir, const std::vector<std::filesystem::path>& keep,
                                                           const std::function<bool()>& cancelled) const {
    const std::filesystem::path folder = outDir / kName;
    std::error_code error;
    // An existing folder is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) throw InputError("cannot create the output folder " + folder.string() + ": " + error.message());
    std::vector<FileContent> files;
    std::vector<std::filesystem::path> written;
    for (const StoredEntry& entry : entries_) {
        // Each entry yields two files: its data, and its metadata as <name>.meta.
        files.push_back({folder / entry.name, entry.data});
        files.push_back({folder / (entry.name + ".meta"), entry.metadata});
        written.push_back(folder / entry.name);
    }
    // Every target is checked before anything is written, so a refusal leaves the folder
    // untouched.
    for (const FileContent& file : files) {
        for (const std::filesystem::path& input : keep) {
            if (SameFile(file.path, input)) throw InputError("refusing to overwrite the input file " + input.string() + " with " + file.path.string());
        }
    }
    WriteFilesAtomically(files, cancelled);
    // Only the entry paths are returned, not the .meta files.
    return written;
}
