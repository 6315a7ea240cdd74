// One run of the NS-Design generator.
#include "app/gen/nsdesign/nsdesign.h"
#include "app/gen/kit/run.h"

// Segments are written only after a successful read; once the model is open, a failure in either
// still reaches finish.
int gen_nsd_run(HWND parent, const NsDesignOptions* options) {
    if (options == nullptr) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    const bool ok = run.read(0, 0) && gen_nsd_write_segments(parent, options);
    return run.finish(ok, IDS_NSD_COMPLETED, IDS_NSD_TERMINATED);
}
