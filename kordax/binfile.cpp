#include "kordax/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kordax {

namespace {

std::size_t pread_full(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

BinFile::~BinFile() { close(); }

bool BinFile::open(const char* path) {
    close();
    if (!path || !*path) return false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    head_length_ = pread_full(fd_, head_, kHeadSize < size_ ? kHeadSize : size_, 0);
    return true;
}

void BinFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    head_length_ = 0;
}

std::size_t BinFile::read_at(std::uint64_t offset, void* buffer, std::size_t count) {
    if (fd_ < 0 || count == 0) return 0;
    if (offset + count <= head_length_) {
        std::memcpy(buffer, head_ + offset, count);
        return count;
    }
    if (offset >= size_) return 0;
    return pread_full(fd_, buffer, count, offset);
}

}  // namespace kordax
