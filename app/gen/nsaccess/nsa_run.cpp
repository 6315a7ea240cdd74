// One run of the NS-Access generator.
#include "app/gen/nsaccess/nsaccess.h"
#include "app/gen/kit/run.h"
#include "framework/base/fsys.h"
#include "framework/base/stream.h"

int gen_nsa_run(HWND parent, NsAccessOptions* options) {
    if (options == nullptr) return 0;
    char out_path[PATH_BUF_SIZE];
    GenRun::path_of(out_path, options->output_file);
    if (!file_confirm_overwrite(parent, out_path)) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    // Written over the former file in place: a file generated again at about its size costs the
    // file system no freeing and taking back of its blocks.
    Stream* out = stream_open_replace(parent, out_path, 0);
    if (out == nullptr) return 0;
    const bool ok = run.read(0, 1) && gen_nsa_write(parent, out, options, &run.model()) != 0;
    // A file whose last bytes did not reach the disk is not complete; its box was shown by the
    // stream, and only when no write had failed before.
    const bool closed = stream_close(out) != 0;
    return run.finish(ok && closed, IDS_NSA_COMPLETED, IDS_NSA_TERMINATED);
}
