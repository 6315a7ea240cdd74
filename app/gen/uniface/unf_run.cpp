// One run of the Uniface generator: the model and the CIF file around the CIF writer.
#include "app/gen/kit/run.h"
#include "app/gen/uniface/uniface.h"

int gen_unf_run(HWND parent, UnifaceOptions* options) {
    if (options == nullptr) return 0;
    return gen_run_model_writer(
        parent, options->model_file, options->cif_file,
        [&](Stream* cif, PdmModel* model) { return gen_unf_write_cif(parent, cif, options, model); },
        IDS_UNF_COMPLETED, IDS_UNF_TERMINATED);
}
