// One generator run that writes one file from the model.
#include "app/gen/genrun.h"

#include "app/genshared.h"
#include "app/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/stream.h"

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
