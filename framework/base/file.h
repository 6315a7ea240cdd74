// Files as plain handles (whole-file and block access), and the open modes shared with streams.
//
// file_open and stream_open (stream.h) check the caller's name and rewrite the buffer (PATH_BUF_SIZE
// bytes, path.h) to its full path before they open it, so that messages and callers see the name
// that was opened. A bad name shows 22152 (when an owner is given), a failed open 22151 with
// @FILENAME set to the name; both answer 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

// Open modes of files and streams. FM_BINARY is added to one of the others.
inline constexpr int FM_BINARY = 1;
inline constexpr int FM_CREATE = 2;     // created, or emptied when it exists; read and write
inline constexpr int FM_READ = 6;       // existing file, read only
inline constexpr int FM_READWRITE = 8;  // existing file, read and write
inline constexpr int FM_WRITE = 10;     // existing file, write only, not emptied, position 0

// String resources of the file messages.
inline constexpr UINT IDS_CANT_OPEN_FILE = 22151;    // "Can't open the file '%@FILENAME%'..."
inline constexpr UINT IDS_CANT_WRITE_FILE = 22155;   // "Unable to write this file to disk !"

// A plain file: a 32-bit number of the framework's table of open files; 0 is none. Numbers are
// not given again after their file was closed.
using FileHandle = std::uint32_t;

// Origins of file_seek.
inline constexpr int FILE_SEEK_START = 0;
inline constexpr int FILE_SEEK_CURRENT = 1;
inline constexpr int FILE_SEEK_END = 2;

// Opens the file in the mode (FM_BINARY has no effect here); the name buffer is rewritten to the
// full path. 0 on any failure (messages as above; an unknown mode gives 0 without a message).
FileHandle file_open(HWND owner, char* name, int mode);
// Closes it (0 and unknown handles are ignored).
void file_close(FileHandle file);
// Size in bytes; 0 for 0 or an unknown handle.
std::uint64_t file_size(FileHandle file);
// Writes the file's data through to the disk. 1 on success.
int file_flush(FileHandle file);
// Moves the position (origin FILE_SEEK_*); the new position, or -1 on failure.
std::int64_t file_seek(FileHandle file, std::int64_t offset, int origin);
// The number of bytes read; 0 on failure, for an unknown handle, a null buffer or 0 bytes.
DWORD file_read(FileHandle file, void* buffer, DWORD bytes);
// 1 when every byte was written; 0 on failure, for an unknown handle, null data or 0 bytes.
int file_write(FileHandle file, const void* data, DWORD bytes);

// A new memory block (mem_alloc; the caller frees it with mem_free) holding the whole file and a
// terminating zero; the size (without the zero) is stored when asked. The file is opened FM_READ
// under a copy of the name. Null for an empty file, on an open or read failure, or when the block
// cannot be had.
void* file_read_all(HWND owner, const char* name, DWORD* out_size);
// Creates the file (FM_CREATE, under a copy of the name) and writes the data. 1 when every byte was
// written; 0 for null arguments, when the open fails, or when a write fails (box 22155 shown).
int file_write_all(HWND owner, const char* name, const void* data, DWORD bytes);

// The file's descriptor, for the rare caller that needs a system call of its own; -1 when unknown.
int file_descriptor(FileHandle file);

// The open step shared by files and streams: checks the name and rewrites the buffer to its full
// path, then opens it with the access, creation and emptying of the mode (FM_BINARY ignored). The
// descriptor, or -1 with the messages of file_open (none for an unknown mode).
int file_open_checked(HWND owner, char* name, int mode);
// Shared by files and streams: writes every byte to the descriptor, again after an interruption.
// False on a write error or when the descriptor takes no more bytes.
bool file_write_descriptor(int fd, const void* data, std::size_t bytes);
