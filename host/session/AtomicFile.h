#pragma once
// Writing files so that a reader sees either the old content or the complete new one: the data go
// to a temporary file in the same folder, which then replaces the target by a rename.

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

struct FileContent {
    std::filesystem::path path;
    std::string_view data;
};

// Thrown when the write was cancelled before any file was replaced.
struct WriteCancelled {};

// Writes every file through its own temporary file and renames them only once all are written,
// so a failure leaves none of them changed. Throws InputError naming the file. `cancelled` is
// asked once all temporaries are written, right before the first rename: true removes them and
// throws WriteCancelled, so a cancel up to that point changes nothing.
void WriteFilesAtomically(const std::vector<FileContent>& files, const std::function<bool()>& cancelled = {});
