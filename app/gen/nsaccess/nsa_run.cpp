// One run of the NS-Access generator.
#include <cstdio>

#include "app/gen/nsaccess/nsaccess.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_nsa_run(HWND parent, NsAccessOptions* options) {
    if (options == nullptr) return 0;
    char out_path[PATH_BUF_SIZE];
    char model_path[PATH_BUF_SIZE];
    std::snprintf(out_path, sizeof out_path, "%s", options->output_file);
    std::snprintf(model_path, sizeof model_path, "%s", options->model_file);
    if (!file_confirm_overwrite(parent, out_path)) return 0;
    Stream* model_file = stream_open(parent, model_path, FM_READ);
    if (model_file == nullptr) return 0;
    Stream* out = stream_open(parent, out_path, FM_CREATE);
    if (out == nullptr) {
        stream_close(model_file);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();
    PdmModel model{};
    int ok = pdmodel_ensure_registry() && pdmodel_register_classes();
    ok = ok && pdmodel_read_file(parent, model_file, 0, 1, &model);
    if (ok) {
        gen_nsa_set_model(&model);
        ok = gen_nsa_write(parent, out, options);
        gen_nsa_set_model(nullptr);
    }
    stream_close(model_file);
    // A file whose last bytes did not reach the disk is not complete; its box was shown by the
    // stream, and only when no write had failed before.
    const int closed = stream_close(out);
    ok = ok && closed;
    pdmodel_free_all(&model);
    if (ok) msg_info(parent, IDS_NSA_COMPLETED);
    else msg_error(parent, IDS_NSA_TERMINATED);
    win_restore_cursor(previous);
    return ok ? 1 : 0;
}
