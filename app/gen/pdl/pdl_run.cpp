// One run of the PDL generator: the model file and the PDL file, the model read with its texts
// and extended attributes, the command file written, and the run's one ending for every outcome
// after the files are open.
#include <cstdio>

#include "app/gen/pdl/pdl.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_pdl_run(HWND parent, PdlOptions* options) {
    if (options == nullptr) return 0;
    char pdl_path[PATH_BUF_SIZE];
    char model_path[PATH_BUF_SIZE];
    std::snprintf(pdl_path, sizeof pdl_path, "%s", options->pdl_file);
    std::snprintf(model_path, sizeof model_path, "%s", options->model_file);
    if (!file_confirm_overwrite(parent, pdl_path)) return 0;
    Stream* model_file = stream_open(parent, model_path, FM_READ);
    if (model_file == nullptr) return 0;
    const FileHandle pdl = file_open(parent, pdl_path, FM_CREATE);
    if (pdl == 0) {
        stream_close(model_file);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();

    PdmModel model{};
    options->model = &model;
    UINT reason = 0;  // the box shown before "Generation terminated with error"
    int ok = pdmodel_ensure_registry() && pdmodel_register_classes();
    if (ok && !pdmodel_read_file(parent, model_file, 1, 1, &model)) {
        ok = 0;
        reason = IDS_PDL_READ_ERROR;
    }
    if (ok) {
        // The last bytes of the file must reach the disk before the run counts as done.
        ok = gen_pdl_write(parent, pdl, options) && file_flush(pdl);
        if (!ok) reason = IDS_PDL_WRITE_ERROR;
    }
    stream_close(model_file);
    file_close(pdl);
    pdmodel_free_all(&model);
    options->model = nullptr;
    if (ok) {
        msg_info(parent, IDS_PDL_COMPLETED);
    } else {
        if (reason != 0) msg_error(parent, reason);
        msg_error(parent, IDS_PDL_TERMINATED);
    }
    win_restore_cursor(previous);
    return ok ? 1 : 0;
}
