// The command line and batch mode.
//
// A modelling tool starts the program with pairs of words: a switch and its value.
//     -m CODE    the generator to run (a three-letter module code, see commands.h)
//     -f FILE    the PDM model file the generator reads
//     -n NAME    the name shown, locked, in the dialog's model field (the -f file when not given)
//     -c FILE    for the two imports (PBR, SWR): the file that takes the place of the model file
//     -w NUMBER  the calling program's window, enabled and raised when the dialog ends
// Switches and codes are compared without regard to case, and a slash may stand for the dash. The
// words reach the parser as the shell split them, so a path may hold blanks. The generator's
// dialog then runs at once, modally; the main window is never shown and the program ends with it.
// A refused command line shows its message (5301, 5302, 5303) and the program goes on
// interactively.
//
// The calling window belongs to another program: it is never looked up among our own windows.
// Enabling and raising it is reported as one log line, "window <id> | enabled raised".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/gen/kit/batch.h"
#include "platform/types.h"
#include "platform/user/constants.h"

// Messages of the parser.
inline constexpr UINT IDS_ARG_COUNT = 5301;   // "Invalid number of arguments"
inline constexpr UINT IDS_ARG_MODULE = 5302;  // "Invalid module name"
inline constexpr UINT IDS_ARG_INVALID = 5303; // "Invalid argument"

inline constexpr int BATCH_WINDOW_DIGITS = 15;  // characters of the -w value read

// The words of the command line as the shell split them; batch_run_command_line parses these
// instead of splitting its text when they were set.
void batch_set_words(const std::vector<std::string>& words);

// Splits the text at blanks into a new array of new texts (mem_alloc); the number of words, 0 for
// an empty or blank text (no array made). cmdline_free gives them back.
int cmdline_split(const char* text, char*** words);
void cmdline_free(char** words, int count);

// What the parser made of the words: the command to run, or 0 with the message that refuses them
// (0 too for no words at all, which shows nothing). The request is filled as parsing goes.
struct BatchParse {
    UINT command;
    UINT message;
};
BatchParse batch_parse(const std::vector<std::string>& words);

// 1 when a generator dialog was run (whatever its outcome), 0 when the command line was refused
// (after its message). Returns after the dialog has ended.
int batch_run_command_line(HWND parent, const char* command_line);
