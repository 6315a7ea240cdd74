// One run of the NS-Design generator.
#include <cstdio>

#include "app/gen/nsdesign/nsdesign.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_nsd_run(HWND parent, const NsDesignOptions* options) {
    if (options == nullptr) return 0;
    char model_path[PATH_BUF_SIZE];
    std::snprintf(model_path, sizeof model_path, "%s", options->model_file);
    Stream* model_file = stream_open(parent, model_path, FM_READ);
    if (model_file == nullptr) return 0;
    const HCURSOR previous = win_wait_cursor();
    PdmModel model{};
    int ok = pdmodel_ensure_registry() && pdmodel_register_classes();
    ok = ok && pdmodel_read_file(parent, model_file, 0, 0, &model);
    ok = ok && gen_nsd_write_segments(parent, options);
    stream_close(model_file);
    pdmodel_free_all(&model);
    if (ok) msg_info(parent, IDS_NSD_COMPLETED);
    else msg_error(parent, IDS_NSD_TERMINATED);
    win_restore_cursor(previous);
    return ok ? 1 : 0;
}
