// One run of the ObjectView generator: the model and the data file around the data file writer.
#include "app/gen/kit/run.h"
#include "app/gen/objectview/objectview.h"

int gen_obv_run(HWND parent, const ObjectViewOptions* options) {
    if (options == nullptr) return 0;
    return gen_run_model_writer(
        parent, options->model_file, options->data_file,
        [&](Stream* out, PdmModel* model) { return gen_obv_write(parent, out, options, model); }, IDS_OBV_COMPLETED,
        IDS_OBV_TERMINATED);
}
