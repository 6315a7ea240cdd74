// Processes: starting programs and asking about them.
//
// A program is started with posix_spawn and an argument vector: the program itself, then each
// argument as one word exactly as given. Nothing goes through a shell, so blanks, quotes or
// semicolons inside an argument are never interpreted. A program name without "/" is looked up
// in the directories of PATH. The program's name and its words are ANSI here and reach the
// program in UTF-8 (filename.h); a program name holding a wildcard is refused (EINVAL).
//
// Started programs are the layer's child processes; an ended child is reaped by the next query
// (or the next start), so none is left behind as a zombie.
//
// Windows belong to processes. The windows of the layer's own window system belong to the
// current process; a display back end that sees other programs' windows (and tests standing in
// for such a program) records the owning process of a window with platform_set_window_process.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

DWORD GetCurrentProcessId();

// Starts the program with the arguments (a null-terminated vector, or null for none). Answers 0
// and stores the new process id, or the errno value of the failure (ENOENT for a program that
// cannot be found, EINVAL for a null or empty program name); the process id is then 0.
int platform_spawn(const char* program, const char* const* args, DWORD* process);

// Called with the new process after every successful platform_spawn (the window system gives the
// program a stand-in window through it); null removes the hook.
using PlatformSpawnHook = void (*)(DWORD process);
void platform_set_spawn_hook(PlatformSpawnHook hook);

// Tests: called after every successful platform_spawn (after the spawn hook) with the new process
// and its argument vector as the program receives it (UTF-8), the program first, before the
// caller goes on. A test stands in for the
// started program's side here (registers its DDE service, creates its window), so that what the
// program would do at its start is there when the caller first looks. An empty seam removes it.
using PlatformStartSeam = std::function<void(DWORD process, const std::vector<std::string>& argv)>;
void platform_set_start_seam(PlatformStartSeam seam);

// 1 while the process exists and, for a child started by platform_spawn, has not ended.
BOOL platform_process_running(DWORD process);
// The exit status of a child that has ended (its exit code, or 128 + the signal that ended it):
// 1 and the code; 0 while it runs or for a process that is not a child started here.
BOOL platform_process_exit_code(DWORD process, DWORD* code);
// Reaps every child started here that has ended.
void platform_reap_processes();

// The process that owns the window: the recorded one, else the current process. 0 for a null
// window.
DWORD platform_window_process(HWND window);
// Records the owning process of a window; process 0 forgets the record.
void platform_set_window_process(HWND window, DWORD process);
// Forgets every record (the window system was reset).
void platform_forget_window_processes();
