/*
 * Replaces a group of files so that each target changes only by a rename of a finished sibling
 * file. WriteFilesAtomically first writes every temporary through WriteTemporary, which creates
 * the file with CreateTemporary, fills it with WriteAll, flushes it with fsync and closes it. It
 * then asks the cancel callback and renames the temporaries in the same order as `files`. Any
 * exception removes the temporaries collected so far and is rethrown.
 */
#include "host/session/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/cli/HostError.h"

namespace {

// `error` is a parameter so that callers can save errno before other calls, such as unlink,
// overwrite it.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& action, int error) {
    throw InputError("cannot " + action + " " + path.string() + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
    while (!data.empty()) {
        // A write may store fewer bytes than asked, so the loop keeps going with the rest of the
        // data.
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write counts as a failure, so the loop cannot spin without progress.
        if (written <= 0) Fail(path, "write", errno);
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Creates a new file beside `target` (a name no one else uses: process id and a counter, opened
// exclusively), with the permissions of an ordinary new file.
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
    // The counter is shared by every call in the process, so with the process id each attempt
    // tries a new name; O_EXCL refuses any name that already exists.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++))).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash is retried; a success or any other error returns at once, leaving
        // errno for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 clashes errno is set so that the caller's Fail reports an existing file.
    errno = EEXIST;
    return -1;
}

// A new temporary file beside `target` holding `data`.
std::filesystem::path WriteTemporary(const FileContent& file) {
    std::string name;
    const int fd = CreateTemporary(file.path, name);
    if (fd < 0) Fail(file.path, "create a temporary file for", errno);
    try {
        WriteAll(fd, file.data, name);
        if (::fsync(fd) != 0) Fail(name, "flush", errno);
    } catch (...) {
        ::close(fd);
        ::unlink(name.c_str());
        throw;
    }
    // A failed close can report a write error that showed up late, so the data are not trusted and
    // the file is removed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        Fail(name, "close", error);
    }
    return name;
}

}  // namespace

void WriteFilesAtomically(const std::vector<FileContent>& files, const std::function<bool()>& cancelled) {
    std::vector<std::filesystem::path> temporaries;
    try {
        for (const FileContent& file : files) temporaries.push_back(WriteTemporary(file));
        // This is the last point before any target changes.
        if (cancelled && cancelled()) throw WriteCancelled{};
        for (std::size_t i = 0; i < files.size(); ++i) {
            // The temporary sits in the target's folder, so this rename stays on one filesystem
            // and swaps in the new file as one step.
            if (::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) Fail(files[i].path, "replace", errno);
        }
    } catch (...) {
        for (const std::filesystem::path& temporary : temporaries) ::unlink(temporary.c_str());
        throw;
    }
}
