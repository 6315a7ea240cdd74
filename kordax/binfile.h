// A file opened read-only in binary mode for the readers: regular files only, reads at offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kordax {

class BinFile {
public:
    BinFile() = default;
    ~BinFile();
    BinFile(const BinFile&) = delete;
    BinFile& operator=(const BinFile&) = delete;

    // True when `path` is a regular file and could be opened for reading. Never blocks on a FIFO.
    bool open(const char* path);
    void close();
    std::uint64_t size() const { return size_; }
    // An offset is within reach when at least one byte of the file lies there.
    bool reachable(std::uint64_t offset) const { return offset < size_; }
    // Reads up to `count` bytes at `offset` into `buffer`; the number of bytes read.
    std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t count);

private:
    static constexpr std::size_t kHeadSize = 4096;

    int fd_ = -1;
    std::uint64_t size_ = 0;
    // The file's first bytes, read at once: most headers lie there.
    unsigned char head_[kHeadSize];
    std::size_t head_length_ = 0;
};

}  // namespace kordax
