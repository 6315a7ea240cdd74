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

#include "platform/types.h"
#include "platform/user/constants.h"

struct Stream;

// Messages of the parser.
inline constexpr UINT IDS_ARG_COUNT = 5301;   // "Invalid number of arguments"
inline constexpr UINT IDS_ARG_MODULE = 5302;  // "Invalid module name"
inline constexpr UINT IDS_ARG_INVALID = 5303; // "Invalid argument"

inline constexpr int BATCH_WINDOW_DIGITS = 15;  // characters of the -w value read

// The request of the whole run. Its texts live until the program ends.
struct BatchRequest {
    const char* model_file;    // -f, null when not given
    const char* display_name;  // -n, null when not given
    const char* second_file;   // -c, null when not given
    std::int32_t batch;        // 1 from the moment an even number of words is parsed
    std::uint32_t calling_window;  // -w, 0 when none: a window of the calling program
};

const BatchRequest& batch_request();
void batch_clear_flag();
// Forgets the request entirely (a new program run; tests).
void batch_reset();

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

// The program's exit code after a batch run: 0 when the generation completed or the user
// cancelled, 1 when a run ended with an error and no later run completed, or when the generator's
// dialog could not be created.
int batch_exit_code();
// Kept by the command dispatcher and the generators' runs.
void batch_note_dialog_result(INT_PTR result);
void batch_note_run(int completed);

// ---- What each generator dialog calls ----

// At the dialog's creation: in batch mode centres it on its parent, shows the display name (the
// model file without one) in the model field and locks it, and disables the browse button.
// Answers the batch flag.
int gen_prepare_batch_dialog(HWND dialog, int model_field, int browse_button);
// Hands the calling window back (enabled and raised) when one is known, then ends the dialog.
void gen_end_dialog(HWND dialog, INT_PTR result);
// Runs a generator's modal dialog: 1 when it ended with OK, 0 otherwise, and -1 when it could not
// be made (batch mode's exit code tells that apart).
INT_PTR gen_run_dialog(HWND parent, DLGPROC proc, int resource);
// In batch mode the request's model file is opened instead of the path (stream_open: the name is
// checked and rewritten, and a failure shows its own message).
Stream* gen_open_model_file(HWND parent, char* path, int mode);
// In batch mode copy the display name (the model file without one), or the model file, into the
// buffer of the size; a text that does not fit is not cut but left out (empty buffer). The batch
// flag.
int batch_copy_display_name(char* out, int size);
int batch_copy_model_file(char* out, int size);

// ---- The imports' batch file (PBR, SWR) ----

// The -c file into the buffer: 1 in batch mode when -c was given a name that fits; 0 and an empty
// buffer otherwise (the import then works on its dialog's field, never on the -f model).
int batch_copy_second_file(char* out, int size);
// 1 in batch mode when the name (as a full path) is the -f model file: an import without -c
// finds the model's name in its locked field, and the model is never handed over to be replaced.
int batch_names_model_file(const char* name);
// Batch Cancel of an import: deletes the -c file, without asking, when -c named one and it is a
// regular file (not a directory, link or device). 1 when a file was deleted.
int batch_delete_second_file(HWND owner);
