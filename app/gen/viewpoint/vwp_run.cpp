// One run of the ViewPoint generator: the model around the load file writer.
#include "app/gen/viewpoint/viewpoint.h"
#include "app/gen/kit/run.h"

int gen_vwp_run(HWND parent, const ViewPointOptions* options) {
    if (options == nullptr) return 0;
    GenRun run(parent);
    if (!run.open_model(options->model_file)) return 0;
    bool ok = run.read(0, 1);
    if (ok) {
        ViewPointRun superviews;
        gen_vwp_set_model(superviews, &run.model());
        ok = gen_vwp_write_superviews(superviews, parent, options) != 0;
    }
    return run.finish(ok, IDS_VWP_COMPLETED, IDS_VWP_TERMINATED);
}
