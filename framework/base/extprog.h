// External programs: starting another program (or bringing its running copy to the top), waiting
// for its main window, and running it "modally" until that window closes.
//
// A program is started with an argument vector, never through a shell: the program name, then
// each argument as one word exactly as given (platform/kernel/process.h). The window of a started
// program is found by its window class when one is given, otherwise as the first top-level window
// without owner that belongs to the started process.
//
// The waits are nested message loops on the window timer 201 (100 ms ticks): windows keep
// repainting and timers run, while keyboard and mouse input is swallowed (prog_wait_ticks) or
// blocked by disabled windows (prog_run_modal). A quit message ends a wait early and is posted
// again for the loop outside.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr UINT IDS_CANT_EXECUTE = 20516;   // "Can't execute the program %@FILENAME%."
inline constexpr UINT_PTR PROG_TIMER_ID = 201;
inline constexpr UINT_PTR PROG_RUN_TIMER_ID = 202;  // prog_run_modal's look at the started process
inline constexpr UINT PROG_TICK_MS = 100;
inline constexpr int PROG_START_TICKS = 101;      // about ten seconds for a started program's window

// A window of the class (by class name) when a class is given and one exists; otherwise the first
// top-level window without owner that belongs to the process; null when none. The window found is
// also kept as the last search's result.
HWND prog_find_window(DWORD process, const char* window_class);
// The enumeration callback of prog_find_window; data points to the process id looked for.
BOOL prog_enum_proc(HWND window, LPARAM data);
// The window found by the last search.
HWND prog_last_found();

// With a class given and a window of that class present: that window, restored when minimised and
// brought to the top. Otherwise starts the program with the arguments and waits up to 101 ticks for
// its window. The program's window, or null: when the program cannot be started (@FILENAME is set
// to the program and the error 20516 shown over the owner) or shows no window in time (no message).
// The arguments text is split at blanks and tabs into words, each one argument.
HWND prog_start(HWND owner, const char* window_class, const char* program, const char* arguments);
// The same with the arguments as a vector (null-terminated, or null for none): an argument that
// holds blanks (a file name) stays one argument.
HWND prog_start_args(HWND owner, const char* window_class, const char* program, const char* const* args);

// Waits the ticks (nothing for fewer than 1) with the mouse captured by the window (when given).
void prog_wait_ticks(HWND window, int ticks);
// The timer callback of the wait: counts the remaining ticks down and ends the wait at 0.
void prog_timer_proc(HWND window, UINT message, UINT_PTR id, DWORD time);

// prog_start, then disables the frame window and the owner (those that were enabled) and runs the
// messages until the program's window is gone (or the quit message comes); what was disabled is
// enabled again, the frame (or the owner) is brought to the top and the owner made active. The wait
// also ends when the program that was started has ended, though a window of its class remains. 1
// after the window has closed; 0 when prog_start gave no window.
int prog_run_modal(HWND owner, const char* window_class, const char* program, const char* arguments);
int prog_run_modal_args(HWND owner, const char* window_class, const char* program, const char* const* args);

// Gets, translates and dispatches the thread's messages until done() answers true after a
// dispatched message (the window is the loop's owner, for the record). 0 when the quit message came
// first: it is posted again for the loop outside.
int prog_pump_until(HWND window, const std::function<bool()>& done);

// The words of a text separated by blanks and tabs.
std::vector<std::string> prog_split_arguments(const char* text);
// The words of a command-line template, each expanded on its own (%NAME% placeholders, tmpl.h):
// a value holding blanks stays one argument and cannot add arguments of its own. Words that
// expand to nothing are left out.
std::vector<std::string> prog_expand_arguments(const char* template_text);
