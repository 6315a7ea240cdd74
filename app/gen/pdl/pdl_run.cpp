// One run of the PDL generator: the model file and the PDL file, the model read with its texts
// and extended attributes, the command file written, and the run's one ending for every outcome
// after the files are open.
#include "app/gen/pdl/pdl.h"
#include "app/gen/kit/run.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/msgbox.h"

int gen_pdl_run(HWND parent, PdlOptions* options) {
    if (options == nullptr) return 0;
    char pdl_path[PATH_BUF_SIZE];
    GenRun::path_of(pdl_path, options->pdl_file);
    if (!file_confirm_overwrite(parent, pdl_path)) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    const FileHandle pdl = file_open(parent, pdl_path, FM_CREATE);
    if (pdl == 0) return 0;
    options->model = &run.model();
    UINT reason = 0;  // the box shown before "Generation terminated with error"
    bool ok = run.read(1, 1);
    if (!ok) reason = IDS_PDL_READ_ERROR;
    // The last bytes of the file must reach the disk before the run counts as done.
    if (ok && !(gen_pdl_write(parent, pdl, options) && file_flush(pdl))) {
        ok = false;
        reason = IDS_PDL_WRITE_ERROR;
    }
    file_close(pdl);
    options->model = nullptr;
    if (reason != 0) msg_error(parent, reason);
    return run.finish(ok, IDS_PDL_COMPLETED, IDS_PDL_TERMINATED);
}
