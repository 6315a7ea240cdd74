// What generator dialogs share: their preparation and end in batch mode, their modal run, the model
// file they open, and their file and directory choosers.
#pragma once

#include "platform/types.h"
#include "platform/user/constants.h"

struct Stream;

// At the dialog's creation: in batch mode centres it on its parent, shows the display name (the
// model file without one) in the model field and locks it, and disables the browse button.
// Answers the batch flag.
int gen_prepare_batch_dialog(HWND dialog, int model_field, int browse_button);
// Every generator dialog ends the same way: gen_end_dialog (dialog, IDOK) after a run that
// completed, gen_end_dialog (dialog, 0) on Cancel; and each is run by gen_run_dialog, so that the
// shell sees 1, 0 or -1 from every generator alike.
// Hands the calling window back (enabled and raised) when one is known, then ends the dialog.
void gen_end_dialog(HWND dialog, INT_PTR result);
// Runs a generator's modal dialog: 1 when it ended with OK, 0 otherwise, and -1 when it could not
// be made (batch mode's exit code tells that apart).
INT_PTR gen_run_dialog(HWND parent, DLGPROC proc, int resource);
// In batch mode the request's model file is opened instead of the path (stream_open: the name is
// checked and rewritten, and a failure shows its own message).
Stream* gen_open_model_file(HWND parent, char* path, int mode);

// The file chooser for a dialog's field: its text (at most max characters) is proposed, and a
// chosen file replaces it.
void gen_browse_file(HWND dialog, int field, UINT title_id, UINT filter_id, int max);
// The directory chooser for a dialog's field, the same way. The chosen path is taken as it is: on
// a case-sensitive file system an upper-cased path names another directory.
void gen_browse_directory(HWND dialog, int field, UINT title_id, int max);
