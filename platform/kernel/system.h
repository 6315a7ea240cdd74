// The rest of the kernel: limits, the Windows version, the clock of the calendar, temporary
// files, the program's own file and small arithmetic.
#pragma once

#include <ctime>

#include "platform/types.h"

// Path buffers hold this many bytes (terminator included); a longer path is refused, never cut.
constexpr int MAX_PATH = 1024;

// Windows version: low byte major, next byte minor, high 16 bits the platform word. The default
// is version 4.0 with the platform word 1381, a build number as the NT family reports it (high
// bit clear); the framework's version query counts that as its platform class 1.
constexpr DWORD PLATFORM_DEFAULT_VERSION = 0x05650004;
DWORD GetVersion();
void platform_set_version(DWORD version);  // tests; PLATFORM_DEFAULT_VERSION restores

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;       // 1-12
    WORD wDayOfWeek;   // 0 = Sunday
    WORD wDay;         // 1-31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);  // UTC
// Tests: fixes the current local time (the day of the week is worked out); null: the real clock.
void platform_set_fixed_time(const SYSTEMTIME* local);
// The current time as seconds since 1970-01-01 UTC, following the fixed time when one is set.
std::time_t platform_time_now();

// Temporary files. The directory is $TMPDIR or /tmp, answered with a trailing '/'. Answers: the
// length, or the size needed (terminator included) when the buffer is too small.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// Writes into out (MAX_PATH bytes) the name dir/PPPXXXX.tmp (PPP: up to three characters of the
// prefix, XXXX: four hexadecimal digits). With unique 0 a number is chosen so that the name is
// new, and the file is created empty (O_EXCL, mode 0600) before the name is answered; otherwise
// the name is only formed from the number. Answers the number used, 0 on failure.
UINT GetTempFileNameA(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR out);

// A new empty file dir/PPPXXXXXX<suffix> in the temporary directory (PPP: up to three characters
// of the prefix), created exclusively with mode 0600 so that no other file is ever opened in its
// place. Its name in out (size bytes). 1; 0 on failure or when the name does not fit (out empty).
int platform_temp_file(const char* prefix, const char* suffix, char* out, DWORD size);

// The path of the running program (the module argument is ignored: there is one module).
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// The program's one thread (the number hooks are installed for).
DWORD GetCurrentThreadId();

// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int a, int b, int c);
