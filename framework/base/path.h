// Paths and file names.
//
// Paths are Linux paths held in the caller's buffers: "/" separates directories, there are no
// drive letters, and names are case sensitive. Every path buffer holds PATH_BUF_SIZE bytes (the
// terminator included); a path that would not fit is refused (0, null or an empty text), never
// cut. The operations that write a path write at most PATH_BUF_SIZE bytes.
//
// A full path starts with "/"; its directory is everything up to and including the last "/", its
// name is what follows. The extension of a name is what follows its last "." (a name that starts
// with "." and has no other dot has none); extensions are compared without regard to case.
//
// Every file open of the framework passes its name through path_check_file_name first, which
// rewrites the caller's buffer to the full path, so that the name shown in later messages and kept
// by callers is the one actually opened. Names are never shortened, upper-cased or otherwise
// rewritten: on a case-sensitive file system with long names that would open another file.
//
// The drive arguments and results are kept for the callers that pass them: Linux has no drives,
// so a drive letter is always 0 (no drive) and a given one is ignored.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Bytes of every path buffer, the terminator included.
inline constexpr std::size_t PATH_BUF_SIZE = 1024;

// String resources of the file-name messages.
inline constexpr UINT IDS_INVALID_FILE_NAME = 22152;  // "Invalid file name '%@FILENAME%'..."

// 1 and the full path of the name in out, without touching the disk: a relative name is put after
// the current directory; empty and "." components are dropped; ".." components are kept as they
// are (resolving them without the disk could name another file when a directory is a symbolic
// link). A trailing "/" is kept. 0 when the name is null or empty, the current directory cannot be
// had or the result would not fit; out then holds the input unchanged (or is emptied when the input
// itself does not fit).
int path_full(char* out, const char* path);

// Splits the full path (the path as it is when it cannot be made full) into the drive (always 0),
// the directory with its trailing "/" and the name. Each out may be null. Without any "/" the
// directory is empty and the name is the whole text. 1; 0 for a null path.
int path_split(const char* path, char* drive, char* dir, char* name);

// out = directory and name: a relative directory (or none) is put after the current directory and
// "/"; a "/" is put between the directory and a name when needed. The drive is ignored. 1; 0 for a
// null out or name, or when the result would not fit (out then empty).
int path_build(char* out, char drive, const char* dir, const char* name);

// out = the directory without one trailing "/", then "/" (only when the directory is not empty),
// then the name. 1; 0 for a null argument or when the result would not fit (out then empty).
int path_join(char* out, const char* dir, const char* name);

// The drive of the path: always 0.
char path_drive_of(const char* path);
// The directory of the full path, with its trailing "/". 1; 0 (out empty) on failure.
int path_dir_of(char* out, const char* path);
// The name part of the full path. 1; 0 (out empty) on failure.
int path_name_of(char* out, const char* path);
// 1 and the characters after the last "." of the name part; 0 and an empty out when the name has
// no extension, and for null or empty arguments. Writes at most out_size bytes.
int path_extension_of(char* out, const char* path, std::size_t out_size = PATH_BUF_SIZE);
// 1 when the name part has an extension and, when an extension is given (not null, not empty), it
// equals that one without regard to case; 0 otherwise.
int path_has_extension(const char* path, const char* ext);
// 0 for a null or empty path. Else the extension of the name part is cut off together with its
// ".", then "." + the extension is appended when one is given; 1. 0 when the result would not fit
// (the path is then unchanged).
int path_replace_extension(char* path, const char* ext);
// Removes one trailing "/" (the root "/" stays).
void path_strip_backslash(char* path);

// Checks a file name and rewrites the buffer (PATH_BUF_SIZE bytes) to its full path. Refused (0,
// buffer unchanged): null or empty names, names holding "?" or "*", names whose name part is empty
// or made only of dots, and names whose full path would not fit. When the name has no extension
// (or ends in ".") and a default extension is given, "." + the default is added ("model" and
// "model." become "model.pdm"). 1 when accepted.
int path_normalize_file_name(char* name, const char* default_ext);

// path_normalize_file_name; when it refuses and an owner is given, sets @FILENAME to the name as
// given (empty for null) and shows the error 22152 over the owner. 1 when accepted, else 0.
int path_check_file_name(HWND owner, char* name, const char* default_ext);

// The current drive: always 0.
char path_current_drive();
// Making a drive current: there are none, so always 0.
int path_set_drive(char letter);
// The current directory in out (PATH_BUF_SIZE bytes), as the system gives it; null and an empty out
// on failure.
char* path_current_dir(char* out);
// The current directory (there is only the one); the drive is ignored. Null and an empty out on
// failure.
char* path_drive_dir(char letter, char* out);
// Makes the directory current; one trailing "/" is ignored. 1 on success.
int path_change_dir(const char* path);
// 1 when the directory was created.
int path_make_dir(const char* path);
