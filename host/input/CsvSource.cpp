/*
 * Turns a file or a string into one read-only byte view, Text(). A mapped file is unmapped when
 * the source is destroyed, and Release drops resident pages the parser has passed. A buffer source
 * owns its string, and Release does nothing for it. Sources can be moved but not copied, and a
 * moved-from source owns nothing.
 */
#include "host/input/CsvSource.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/cli/HostError.h"

namespace {

// Read once at start-up; Release rounds its range to this size.
const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

}  // namespace

CsvSource CsvSource::MapFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputError(path + ": cannot open the data file: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw InputError(path + ": not a regular file");
    }
    CsvSource source;
    source.size_ = static_cast<std::size_t>(info.st_size);
    // mmap rejects a zero length, so an empty file is returned unmapped: data_ stays null, size_
    // is 0, and Text() is an empty view.
    if (source.size_ == 0) {
        ::close(fd);
        return source;
    }
    void* mapping = ::mmap(nullptr, source.size_, PROT_READ, MAP_PRIVATE, fd, 0);
    // close may overwrite errno, so it is saved first; the mapping stays valid after its
    // descriptor is closed.
    const int error = errno;
    ::close(fd);
    if (mapping == MAP_FAILED) throw InputError(path + ": cannot read the data file: " + std::strerror(error));
    ::madvise(mapping, source.size_, MADV_SEQUENTIAL);
    source.data_ = static_cast<const char*>(mapping);
    source.mapped_ = true;
    return source;
}

CsvSource CsvSource::Buffer(std::string text) {
    CsvSource source;
    source.buffer_ = std::move(text);
    source.data_ = source.buffer_.data();
    source.size_ = source.buffer_.size();
    return source;
}

CsvSource::CsvSource(CsvSource&& other) noexcept
    : bodyStart(other.bodyStart), bodyLine(other.bodyLine), rowLabels(other.rowLabels), delimiter(other.delimiter),
      decimal(other.decimal), naValues(std::move(other.naValues)), cancelled(std::move(other.cancelled)), size_(other.size_), mapped_(other.mapped_),
      buffer_(std::move(other.buffer_)) {
    // Moving a short string can move its characters into the new object, so data_ is taken again
    // from this buffer_; a mapping's address is taken over unchanged.
    data_ = mapped_ ? other.data_ : buffer_.data();
    // Reset so the moved-from destructor does not unmap pages this source now owns.
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
}

CsvSource::~CsvSource() {
    if (mapped_) ::munmap(const_cast<char*>(data_), size_);
}

void CsvSource::Release(std::size_t from, std::size_t to) const {
    if (!mapped_) return;
    // Only whole pages inside [from, to) are dropped. With 4096-byte pages, from 100 and to 9000
    // give start 4096 and end 8192: one page.
    const std::size_t start = (from + kPage - 1) / kPage * kPage;
    const std::size_t end = std::min(to, size_) / kPage * kPage;
    if (start < end) ::madvise(const_cast<char*>(data_) + start, end - start, MADV_DONTNEED);
}
