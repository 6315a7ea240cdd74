// Profile (INI) files with the Win32 semantics.
//
// - A file name without '/' lives in the "Windows directory": the directory set by
//   platform_set_windows_directory, else $MVQLK_HOME, else $XDG_CONFIG_HOME/mvqlk, else
//   ~/.config/mvqlk (created when a file is written there). A name with '/' is used as it is.
//   A resolved path of 1024 bytes or more is refused (reads give the default, writes fail).
// - Section and key names compare without regard to case (ANSI case rules). Lines starting with
//   ';' are comments. Keys and values are trimmed of blanks; a value in a pair of matching quotes
//   (' or ") is read without them. The first of duplicate sections or keys counts.
// - GetPrivateProfileStringA: a null section lists the sections, a null key the keys of the
//   section: each name ends in a 0 and the list in one more 0; a list cut by the buffer ends in
//   two 0s and answers size - 2. A value or default (trailing blanks removed) is cut to size - 1
//   characters; the answer is the number of characters copied. A missing file is an empty one.
// - WritePrivateProfileStringA: a null value deletes the key, a null key the whole section.
//   Every other line of the file is kept as it was; lines are written with CR LF. Reading
//   accepts LF alone too. A new key goes after the last line of its section that is not blank;
//   a new section is appended at the end of the file.
// - GetPrivateProfileIntA: the decimal number (with an optional sign) at the start of the value;
//   the default when the key is missing or its value empty; 0 when it holds no number. Negative
//   numbers are answered as the (cast) negative value, as the system does in practice.
// Every call reads the file again: nothing is cached, so edits by other programs are seen.
#pragma once

#include <string>

#include "platform/types.h"

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size, LPCSTR file);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int def, LPCSTR file);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// The "key=value" lines of a section (trimmed), each ending in a 0, the list in one more 0.
DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file);

// WIN.INI of the Windows directory.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// The Windows directory without a trailing '/': the length, or the size needed (with the
// terminator) when the buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// Tests: the Windows directory to use; null goes back to the environment.
void platform_set_windows_directory(const char* path);
std::string platform_windows_directory();
// The path a profile file name stands for; false when it is null, empty or too long.
bool platform_profile_path(const char* file, std::string& path);
