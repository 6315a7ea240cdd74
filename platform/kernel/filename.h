// File names at the boundary of the file system.
//
// Names in memory are ANSI (code page 1252), like every other text; the file system holds them
// in UTF-8, as the Linux desktop and its locales do. Every call of the layer and of the framework
// that hands one of the program's names to the system or takes one from it goes through these
// functions, so the rule lives here alone:
// - a name going out is converted from ANSI to UTF-8 (every ANSI code has a character, so this
//   never fails);
// - a name coming in (a directory listing, the current directory, a real path, an environment
//   variable, the argument vector) is converted from UTF-8 to ANSI; a character that code page
//   1252 cannot hold, and a byte that is not UTF-8, becomes '?';
// - a name holding '?' or '*' is refused with EINVAL, as Windows refuses wildcards in a file name
//   (ERROR_INVALID_NAME): so a listed name that could not be held in ANSI shows as '?' and cannot
//   be opened in place of some other file. The framework shows its invalid-name message for it.
// File contents keep their bytes: nothing here touches them.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The UTF-8 form of the ANSI name in out. False (out empty) for a null name or one holding a
// wildcard.
bool filename_to_system(const char* name, std::string& out);
// The ANSI form of a name the system gave.
std::string filename_from_system(std::string_view name);

// The POSIX calls under ANSI names. Each answers as its system call does (-1 and errno, or a null
// FILE); a refused name gives EINVAL.
int platform_file_open(const char* name, int flags, mode_t mode = 0);  // O_CLOEXEC is added
std::FILE* platform_file_fopen(const char* name, const char* mode);
int platform_file_stat(const char* name, struct stat* st);
int platform_file_lstat(const char* name, struct stat* st);
int platform_file_rename(const char* from, const char* to);
int platform_file_remove(const char* name);  // unlink
int platform_dir_make(const char* name, mode_t mode = 0777);
int platform_dir_make_all(const char* name);  // with the directories above it; 0 when they exist
int platform_dir_remove(const char* name);
int platform_dir_change(const char* name);
// The name stands for a directory (through links too).
bool platform_is_directory(const char* name);

// The current directory; false when the system cannot say.
bool platform_dir_current(std::string& out);
// The absolute path without ".", ".." or links. With must_exist the whole path must exist;
// without, only the part of it that exists is resolved and the rest appended. False when it
// cannot be made.
bool platform_real_path(const char* name, bool must_exist, std::string& out);

// One name of a directory: "." and ".." are never listed. directory follows links.
struct DirectoryEntry {
    std::string name;
    bool directory = false;
};
// The entries of the directory, in the system's order. False when it cannot be read.
bool platform_dir_list(const char* name, std::vector<DirectoryEntry>& out);

// A path from the environment, in ANSI; empty when the variable is unset or empty.
std::string platform_environment_path(const char* variable);
// The words of the command line after the program's name, in ANSI.
std::vector<std::string> platform_arguments(int argc, char** argv);
