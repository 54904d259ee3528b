#pragma once
// The bytes a CSV table is read from: a file mapped read-only (its pages are handed back as the
// parser leaves them behind, so the file never sits in memory whole), or a buffer in memory
// (standard input, a text given directly). Kept beside the table while columns may be read again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CsvSource {
public:
    // Maps the file; throws InputError naming it when it cannot be opened or read.
    static CsvSource MapFile(const std::string& path);
    static CsvSource Buffer(std::string text);

    CsvSource(CsvSource&& other) noexcept;
    CsvSource& operator=(CsvSource&&) = delete;
    CsvSource(const CsvSource&) = delete;
    ~CsvSource();

    std::string_view Text() const { return {data_, size_}; }
    // Lets go of the resident pages of [from, to) (a mapped file only; they read back on demand).
    void Release(std::size_t from, std::size_t to) const;

    // Where the records begin, for reading columns again; set once the header is read.
    std::size_t bodyStart = 0;
    std::uint64_t bodyLine = 1;
    bool rowLabels = false;
    char delimiter = ',';
    char decimal = '.';
    std::vector<std::string> naValues;
    std::function<bool()> cancelled;

private:
    CsvSource() = default;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::string buffer_;
};
