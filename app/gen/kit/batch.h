// The batch request of the run, as the command line gave it, and what a generator asks of it: the
// model file and display name, the imports' second file, and the outcome of its dialog and run.
// The shell's parser (app/shell/cmdline.h) fills the request; the generators only read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/constants.h"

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

// The texts of the request as the parser fills them, kept for the whole run.
struct BatchState {
    std::string model_file, display_name, second_file;
    bool has_model = false, has_display = false, has_second = false;
    std::int32_t batch = 0;
    std::uint32_t calling_window = 0;
    bool words_given = false;
    std::vector<std::string> words;
    INT_PTR dialog_result = 0;
    bool run_failed = false;
};
// The one state of the run, filled by the command line's parser.
BatchState& batch_state();

// The program's exit code after a batch run: 0 when the generation completed or the user
// cancelled, 1 when a run ended with an error and no later run completed, or when the generator's
// dialog could not be created.
int batch_exit_code();
// Kept by the command dispatcher and the generators' runs.
void batch_note_dialog_result(INT_PTR result);
void batch_note_run(int completed);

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
