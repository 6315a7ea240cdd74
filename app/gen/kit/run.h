// The frame of a generator's run that writes one file from the model: the question before a file
// is replaced, the model file (the -f file in batch mode), the new file, the wait cursor, reading
// the model, the writer, and the one closing box.
#pragma once

#include <functional>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/path.h"
#include "platform/types.h"

struct Stream;

// Runs the writer on the created file and the model read; shows the completed string when the
// model was read, the writer answered 1 and the file was closed with every byte written, else the
// terminated string. 0 without a box when the user keeps an existing file or a file cannot be
// opened (the opener has shown why). The model's objects are freed before the box.
int gen_run_model_writer(HWND parent, const char* model_file, const char* out_file,
                         const std::function<int(Stream* out, PdmModel* model)>& write, UINT completed,
                         UINT terminated);

// The model file opened for reading, the wait cursor, the model read into a record of the run,
// and the ending box. What the run opened is closed, freed and restored when it ends.
class GenRun {
public:
    explicit GenRun(HWND parent) : parent_(parent) {}
    ~GenRun();
    GenRun(const GenRun&) = delete;
    GenRun& operator=(const GenRun&) = delete;

    // The name of a field of the options in a path buffer.
    static void path_of(char (&path)[PATH_BUF_SIZE], const char* field);
    // Opens the model file (the stream layer shows why it cannot).
    bool open_model(const char* field);
    // Shows the wait cursor, makes the registry and reads the model.
    bool read(int keep_texts, int with_xattr);
    PdmModel& model() { return model_; }
    // Closes the model file; the information box of completed, or the error box of terminated.
    int finish(bool ok, UINT completed, UINT terminated);

private:
    HWND parent_;
    Stream* model_file_ = nullptr;
    HCURSOR previous_ = 0;
    bool waiting_ = false;
    PdmModel model_{};
};
