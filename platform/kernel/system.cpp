#include "platform/kernel/system.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/kernel/filename.h"
#include "platform/kernel/memory.h"

namespace {

DWORD g_version = PLATFORM_DEFAULT_VERSION;

std::optional<std::time_t>& fixed_time() {
    static std::optional<std::time_t> t;
    return t;
}

void to_systemtime(const std::tm& tm, WORD ms, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(tm.tm_year + 1900);
    out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    out->wDay = static_cast<WORD>(tm.tm_mday);
    out->wHour = static_cast<WORD>(tm.tm_hour);
    out->wMinute = static_cast<WORD>(tm.tm_min);
    out->wSecond = static_cast<WORD>(tm.tm_sec);
    out->wMilliseconds = ms;
}

// The current time and its milliseconds.
std::time_t now(WORD& ms) {
    if (fixed_time()) {
        ms = 0;
        return *fixed_time();
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    ms = static_cast<WORD>(tv.tv_usec / 1000);
    return tv.tv_sec;
}

std::string temp_directory() {
    std::string path = platform_environment_path("TMPDIR");
    if (path.empty() || path.front() != '/') path = "/tmp";
    if (path.back() != '/') path += '/';
    return path;
}

// A unique number start that differs between processes and calls.
UINT next_unique_seed() {
    static UINT seed = static_cast<UINT>(getpid()) * 2654435761u ^ static_cast<UINT>(std::time(nullptr));
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
}

}  // namespace

DWORD GetVersion() { return g_version; }
void platform_set_version(DWORD version) { g_version = version; }

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    WORD ms = 0;
    std::time_t t = now(ms);
    tzset();
    std::tm tm{};
    localtime_r(&t, &tm);
    to_systemtime(tm, ms, out);
}

void GetSystemTime(SYSTEMTIME* out) {
    if (!out) return;
    WORD ms = 0;
    std::time_t t = now(ms);
    std::tm tm{};
    gmtime_r(&t, &tm);
    to_systemtime(tm, ms, out);
}

void platform_set_fixed_time(const SYSTEMTIME* local) {
    if (!local) {
        fixed_time().reset();
        return;
    }
    std::tm tm{};
    tm.tm_year = local->wYear - 1900;
    tm.tm_mon = local->wMonth - 1;
    tm.tm_mday = local->wDay;
    tm.tm_hour = local->wHour;
    tm.tm_min = local->wMinute;
    tm.tm_sec = local->wSecond;
    tm.tm_isdst = -1;
    tzset();
    fixed_time() = std::mktime(&tm);
}

std::time_t platform_time_now() {
    WORD ms = 0;
    return now(ms);
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    std::string dir = temp_directory();
    if (!buffer || size <= dir.size()) return static_cast<DWORD>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<DWORD>(dir.size());
}

int platform_temp_file(const char* prefix, const char* suffix, char* out, DWORD size) {
    if (!out || size == 0) return 0;
    out[0] = 0;
    char dir[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof dir, dir);
    if (n == 0 || n >= sizeof dir) return 0;
    std::string name = dir;
    if (prefix) name.append(prefix, strnlen(prefix, 3));
    name += "XXXXXX";
    const std::string tail = suffix ? suffix : "";
    name += tail;
    if (name.size() + 1 > size) return 0;
    // The six X become letters and digits in the system's form of the name, which are the same
    // codes in ANSI.
    std::string system;
    if (!filename_to_system(name.c_str(), system)) return 0;
    const int fd = mkstemps(system.data(), static_cast<int>(tail.size()));
    if (fd < 0) return 0;
    close(fd);
    name = filename_from_system(system);
    if (name.size() + 1 > size) return 0;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return 1;
}

UINT GetTempFileNameA(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR out) {
    if (!directory || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base = directory;
    if (base.empty()) base = ".";
    if (base.back() != '/') base += '/';
    if (prefix) base.append(prefix, strnlen(prefix, 3));
    if (base.size() + 8 >= static_cast<std::size_t>(MAX_PATH)) {  // "XXXX.tmp"
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    auto name_for = [&](UINT number) {
        char tail[16];
        std::snprintf(tail, sizeof tail, "%04X.tmp", number & 0xFFFF);
        return base + tail;
    };
    if (unique != 0) {
        std::string name = name_for(unique);
        std::memcpy(out, name.c_str(), name.size() + 1);
        return unique;
    }
    UINT number = next_unique_seed();
    for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0) continue;
        std::string name = name_for(number);
        int fd = platform_file_open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            close(fd);
            std::memcpy(out, name.c_str(), name.size() + 1);
            return number;
        }
        if (errno != EEXIST) {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
            break;
        }
    }
    out[0] = '\0';
    return 0;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(getpid()); }

DWORD GetModuleFileNameA(HMODULE /*module*/, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    char path[MAX_PATH];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n < 0) n = 0;
    path[n] = '\0';
    const std::string name = filename_from_system(path);
    std::size_t len = name.size();
    if (len >= size) {
        std::memcpy(buffer, name.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, name.c_str(), len + 1);
    return static_cast<DWORD>(len);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = (product < 0 ? -product : product) + half;
    std::int64_t result = magnitude / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    if (negative) result = -result;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(result);
}
