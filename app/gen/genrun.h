// The frame of a generator's run that writes one file from the model: the question before a file
// is replaced, the model file (the -f file in batch mode), the new file, the wait cursor, reading
// the model, the writer, and the one closing box.
#pragma once

#include <functional>

#include "platform/types.h"

struct PdmModel;
struct Stream;

// Runs the writer on the created file and the model read; shows the completed string when the
// model was read, the writer answered 1 and the file was closed with every byte written, else the
// terminated string. 0 without a box when the user keeps an existing file or a file cannot be
// opened (the opener has shown why). The model's objects are freed before the box.
int gen_run_model_writer(HWND parent, const char* model_file, const char* out_file,
                         const std::function<int(Stream* out, PdmModel* model)>& write, UINT completed,
                         UINT terminated);
