// One run of the Uniface generator: the files, the model and the CIF writer.
#include <cstdio>

#include "app/cmdline.h"
#include "app/gen/uniface/uniface.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/window/wclass.h"

int gen_unf_run(HWND parent, UnifaceOptions* options) {
    if (options == nullptr) return 0;
    char cif_path[PATH_BUF_SIZE];
    char model_path[PATH_BUF_SIZE];
    std::snprintf(cif_path, sizeof cif_path, "%s", options->cif_file);
    std::snprintf(model_path, sizeof model_path, "%s", options->model_file);
    if (!file_confirm_overwrite(parent, cif_path)) return 0;
    Stream* model_file = gen_open_model_file(parent, model_path, FM_READ);  // batch mode: the -f file
    if (model_file == nullptr) return 0;
    Stream* cif = stream_open(parent, cif_path, FM_CREATE);
    if (cif == nullptr) {
        stream_close(model_file);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();

    PdmModel model{};
    int ok = pdmodel_ensure_registry() && pdmodel_register_classes();
    ok = ok && pdmodel_read_file(parent, model_file, 0, 1, &model);
    ok = ok && gen_unf_write_cif(parent, cif, options, &model);
    stream_close(model_file);
    // A CIF file whose last bytes did not reach the disk is not complete.
    const int cif_closed = stream_close(cif);
    ok = ok && cif_closed;
    pdmodel_free_all(&model);
    if (ok) msg_info(parent, IDS_UNF_COMPLETED);
    else msg_error(parent, IDS_UNF_TERMINATED);
    win_restore_cursor(previous);
    return ok ? 1 : 0;
}
