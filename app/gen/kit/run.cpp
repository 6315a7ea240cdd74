// The frame of a generator run, and the run that writes one file from the model.
#include "app/gen/kit/run.h"

#include <cstdio>

#include "app/gen/kit/dialog.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/msgbox.h"
#include "framework/base/fsys.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_run_model_writer(HWND parent, const char* model_file, const char* out_file,
                         const std::function<int(Stream* out, PdmModel* model)>& write, UINT completed,
                         UINT terminated) {
    if (model_file == nullptr || out_file == nullptr) return 0;
    char out_path[PATH_BUF_SIZE];
    GenRun::path_of(out_path, out_file);
    if (!file_confirm_overwrite(parent, out_path)) return 0;
    GenRun run(parent);
    if (!run.open_model(model_file)) return 0;
    // Written over the former file in place: a file generated again at about its size costs the
    // file system no freeing and taking back of its blocks.
    Stream* out = stream_open_replace(parent, out_path, 0);
    if (out == nullptr) return 0;
    int ok = run.read(0, 1) && write(out, &run.model());
    // A file whose last bytes did not reach the disk is not complete.
    const int closed = stream_close(out);
    return run.finish(ok && closed, completed, terminated);
}

GenRun::~GenRun() {
    stream_close(model_file_);
    pdmodel_free_all(&model_);
    if (waiting_) win_restore_cursor(previous_);
}

void GenRun::path_of(char (&path)[PATH_BUF_SIZE], const char* field) {
    std::snprintf(path, sizeof path, "%s", field != nullptr ? field : "");
}

bool GenRun::open_model(const char* field) {
    char path[PATH_BUF_SIZE];
    path_of(path, field);
    // In batch mode the caller's -f file is opened instead.
    model_file_ = gen_open_model_file(parent_, path, FM_READ);
    return model_file_ != nullptr;
}

bool GenRun::read(int keep_texts, int with_xattr) {
    if (!waiting_) previous_ = win_wait_cursor();
    waiting_ = true;
    return pdmodel_ensure_registry() && pdmodel_register_classes() &&
           pdmodel_read_file(parent_, model_file_, keep_texts, with_xattr, &model_);
}

int GenRun::finish(bool ok, UINT completed, UINT terminated) {
    stream_close(model_file_);
    model_file_ = nullptr;
    pdmodel_free_all(&model_);
    if (ok) msg_info(parent_, completed);
    else msg_error(parent_, terminated);
    return ok ? 1 : 0;
}
