#pragma once
// Writing files so that a reader sees either the old content or the complete new one: the data go
// to a temporary file in the same folder, which then replaces the target by a rename.

#include <filesystem>
#include <string_view>
#include <vector>

struct FileContent {
    std::filesystem::path path;
    std::string_view data;
};

// Writes every file through its own temporary file and renames them only once all are written,
// so a failure leaves none of them changed. Throws InputError naming the file.
void WriteFilesAtomically(const std::vector<FileContent>& files);
