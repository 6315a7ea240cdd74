// File names at the boundary of the file system (see filename.h).
#include "platform/kernel/filename.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/kernel/codepage.h"

namespace {

// The system form of name, or null with errno EINVAL for a refused one; the text lives in buffer.
const char* system_name(const char* name, std::string& buffer) {
    if (!filename_to_system(name, buffer)) {
        errno = EINVAL;
        return nullptr;
    }
    return buffer.c_str();
}

}  // namespace

bool filename_to_system(const char* name, std::string& out) {
    out.clear();
    if (name == nullptr || std::strpbrk(name, "?*") != nullptr) return false;
    out = cp1252_to_utf8(name);
    return true;
}

std::string filename_from_system(std::string_view name) { return utf8_to_cp1252(name); }

int platform_file_open(const char* name, int flags, mode_t mode) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    if (sys == nullptr) return -1;
    int fd;
    do {
        fd = ::open(sys, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::FILE* platform_file_fopen(const char* name, const char* mode) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? std::fopen(sys, mode) : nullptr;
}

int platform_file_stat(const char* name, struct stat* st) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::stat(sys, st) : -1;
}

int platform_file_lstat(const char* name, struct stat* st) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::lstat(sys, st) : -1;
}

int platform_file_rename(const char* from, const char* to) {
    std::string a, b;
    const char* sys_from = system_name(from, a);
    const char* sys_to = system_name(to, b);
    return sys_from != nullptr && sys_to != nullptr ? std::rename(sys_from, sys_to) : -1;
}

int platform_file_remove(const char* name) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::unlink(sys) : -1;
}

int platform_dir_make(const char* name, mode_t mode) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::mkdir(sys, mode) : -1;
}

int platform_dir_make_all(const char* name) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    if (sys == nullptr) return -1;
    std::error_code ec;
    std::filesystem::create_directories(sys, ec);
    if (!ec) return 0;
    errno = ec.value();
    return -1;
}

int platform_dir_remove(const char* name) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::rmdir(sys) : -1;
}

int platform_dir_change(const char* name) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    return sys != nullptr ? ::chdir(sys) : -1;
}

bool platform_is_directory(const char* name) {
    struct stat st;
    return platform_file_stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

bool platform_dir_current(std::string& out) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    if (ec) return false;
    out = filename_from_system(p.native());
    return true;
}

bool platform_real_path(const char* name, bool must_exist, std::string& out) {
    std::string buffer;
    const char* sys = system_name(name, buffer);
    if (sys == nullptr) return false;
    std::error_code ec;
    const std::filesystem::path p = must_exist ? std::filesystem::canonical(sys, ec) : std::filesystem::weakly_canonical(sys, ec);
    if (ec) return false;
    out = filename_from_system(p.native());
    return true;
}

bool platform_dir_list(const char* name, std::vector<DirectoryEntry>& out) {
    out.clear();
    std::string buffer;
    const char* sys = system_name(name, buffer);
    if (sys == nullptr) return false;
    DIR* dir = ::opendir(sys);
    if (dir == nullptr) return false;
    std::string path = sys;
    if (path.empty() || path.back() != '/') path += '/';
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        DirectoryEntry d;
        d.name = filename_from_system(entry);
        struct stat st;
        d.directory = ::stat((path + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back(std::move(d));
    }
    ::closedir(dir);
    return true;
}

std::string platform_environment_path(const char* variable) {
    const char* value = variable != nullptr ? std::getenv(variable) : nullptr;
    return value != nullptr ? filename_from_system(value) : std::string();
}

std::vector<std::string> platform_arguments(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc && argv != nullptr; ++i) words.push_back(filename_from_system(argv[i] ? argv[i] : ""));
    return words;
}
