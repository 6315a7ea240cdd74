// One generator run that writes one file from the model.
#include "app/gen/genrun.h"

#include <cstdio>

#include "app/cmdline.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_run_model_writer(HWND parent, const char* model_file, const char* out_file,
                         const std::function<int(Stream* out, PdmModel* model)>& write, UINT completed,
                         UINT terminated) {
    if (model_file == nullptr || out_file == nullptr) return 0;
    char out_path[PATH_BUF_SIZE];
    char model_path[PATH_BUF_SIZE];
    std::snprintf(out_path, sizeof out_path, "%s", out_file);
    std::snprintf(model_path, sizeof model_path, "%s", model_file);
    if (!file_confirm_overwrite(parent, out_path)) return 0;
    Stream* model_stream = gen_open_model_file(parent, model_path, FM_READ);  // batch mode: the -f file
    if (model_stream == nullptr) return 0;
    Stream* out = stream_open(parent, out_path, FM_CREATE);
    if (out == nullptr) {
        stream_close(model_stream);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();

    PdmModel model{};
    int ok = pdmodel_ensure_registry() && pdmodel_register_classes();
    ok = ok && pdmodel_read_file(parent, model_stream, 0, 1, &model);
    ok = ok && write(out, &model);
    stream_close(model_stream);
    // A file whose last bytes did not reach the disk is not complete.
    const int closed = stream_close(out);
    ok = ok && closed;
    pdmodel_free_all(&model);
    if (ok) msg_info(parent, completed);
    else msg_error(parent, terminated);
    win_restore_cursor(previous);
    return ok ? 1 : 0;
}
