// Plain files (see file.h).
#include "framework/base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/filename.h"

namespace {

// The table of open files: handle -> descriptor. Handles count up and are not given again, so a
// handle kept after its file was closed never reaches another file.
std::unordered_map<FileHandle, int> g_files;
FileHandle g_next_handle = 1;

int descriptor_of(FileHandle file) {
    auto it = g_files.find(file);
    return it != g_files.end() ? it->second : -1;
}

FileHandle add_descriptor(int fd) {
    while (g_next_handle == 0 || g_files.count(g_next_handle) != 0) ++g_next_handle;
    const FileHandle handle = g_next_handle++;
    g_files[handle] = fd;
    return handle;
}

// Copies a name into a path buffer of our own. A name that does not fit is refused like any bad
// name: @FILENAME and the box 22152 when an owner is given; false.
bool copy_name(HWND owner, char (&buf)[PATH_BUF_SIZE], const char* name) {
    const std::size_t len = std::strlen(name);
    if (len >= PATH_BUF_SIZE) {
        if (owner != 0) {
            tmpl_set_var("@FILENAME", TV_TEXT, name);
            msg_error(owner, IDS_INVALID_FILE_NAME);
        }
        return false;
    }
    std::memcpy(buf, name, len + 1);
    return true;
}

}  // namespace

bool file_write_descriptor(int fd, const void* data, std::size_t bytes) {
    const char* p = static_cast<const char*>(data);
    while (bytes > 0) {
        ssize_t n = ::write(fd, p, bytes);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Opens the checked full name in the mode; the descriptor, or -1 (errno set; EINVAL for an unknown
// mode).
int open_descriptor(const char* full_name, int mode) {
    int flags = 0;
    switch (mode & ~FM_BINARY) {
        case FM_CREATE: flags = O_RDWR | O_CREAT | O_TRUNC; break;
        case FM_READ: flags = O_RDONLY; break;
        case FM_READWRITE: flags = O_RDWR; break;
        case FM_WRITE: flags = O_WRONLY; break;
        default: errno = EINVAL; return -1;
    }
    const int fd = platform_file_open(full_name, flags, 0666);
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // a directory is not a file to open
            ::close(fd);
            errno = EISDIR;
            return -1;
        }
    }
    return fd;
}

}  // namespace

int file_open_checked(HWND owner, char* name, int mode) {
    if (!path_check_file_name(owner, name, nullptr)) return -1;
    const int base = mode & ~FM_BINARY;
    if (base != FM_CREATE && base != FM_READ && base != FM_READWRITE && base != FM_WRITE) return -1;
    const int fd = open_descriptor(name, mode);
    if (fd < 0) {
        tmpl_set_var("@FILENAME", TV_TEXT, name);
        msg_error(owner, IDS_CANT_OPEN_FILE);
    }
    return fd;
}

FileHandle file_open(HWND owner, char* name, int mode) {
    const int fd = file_open_checked(owner, name, mode);
    return fd < 0 ? 0 : add_descriptor(fd);
}

void file_close(FileHandle file) {
    const int fd = descriptor_of(file);
    if (fd < 0) return;
    ::close(fd);
    g_files.erase(file);
}

std::uint64_t file_size(FileHandle file) {
    const int fd = descriptor_of(file);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

int file_flush(FileHandle file) {
    const int fd = descriptor_of(file);
    return fd >= 0 && fsync(fd) == 0 ? 1 : 0;
}

std::int64_t file_seek(FileHandle file, std::int64_t offset, int origin) {
    const int fd = descriptor_of(file);
    if (fd < 0) return -1;
    int whence;
    switch (origin) {
        case FILE_SEEK_START: whence = SEEK_SET; break;
        case FILE_SEEK_CURRENT: whence = SEEK_CUR; break;
        case FILE_SEEK_END: whence = SEEK_END; break;
        default: return -1;
    }
    const off_t pos = ::lseek(fd, static_cast<off_t>(offset), whence);
    return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

DWORD file_read(FileHandle file, void* buffer, DWORD bytes) {
    const int fd = descriptor_of(file);
    if (fd < 0 || buffer == nullptr || bytes == 0) return 0;
    char* p = static_cast<char*>(buffer);
    DWORD total = 0;
    while (total < bytes) {
        ssize_t n = ::read(fd, p + total, bytes - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            return total;
        }
        if (n == 0) break;
        total += static_cast<DWORD>(n);
    }
    return total;
}

int file_write(FileHandle file, const void* data, DWORD bytes) {
    const int fd = descriptor_of(file);
    if (fd < 0 || data == nullptr || bytes == 0) return 0;
    return file_write_descriptor(fd, data, bytes) ? 1 : 0;
}

int file_descriptor(FileHandle file) { return descriptor_of(file); }

void* file_read_all(HWND owner, const char* name, DWORD* out_size) {
    if (out_size != nullptr) *out_size = 0;
    if (name == nullptr) return nullptr;
    char copy[PATH_BUF_SIZE];
    if (!copy_name(owner, copy, name)) return nullptr;
    FileHandle file = file_open(owner, copy, FM_READ | FM_BINARY);
    if (file == 0) return nullptr;
    const std::uint64_t size = file_size(file);
    if (size == 0 || size >= 0xFFFFFFFFu) {
        file_close(file);
        return nullptr;
    }
    const DWORD bytes = static_cast<DWORD>(size);
    char* block = static_cast<char*>(mem_alloc(bytes + 1));
    if (block == nullptr) {
        file_close(file);
        return nullptr;
    }
    const DWORD got = file_read(file, block, bytes);
    file_close(file);
    if (got != bytes) {
        mem_free(block);
        return nullptr;
    }
    block[bytes] = '\0';
    if (out_size != nullptr) *out_size = bytes;
    return block;
}

int file_write_all(HWND owner, const char* name, const void* data, DWORD bytes) {
    if (name == nullptr || data == nullptr) return 0;
    char copy[PATH_BUF_SIZE];
    if (!copy_name(owner, copy, name)) return 0;
    FileHandle file = file_open(owner, copy, FM_CREATE | FM_BINARY);
    if (file == 0) return 0;
    const bool ok = bytes == 0 || file_write(file, data, bytes) != 0;
    file_close(file);
    if (!ok) msg_error(0, IDS_CANT_WRITE_FILE);
    return ok ? 1 : 0;
}
