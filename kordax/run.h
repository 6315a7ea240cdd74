// The KORDAX run: options, banner, output PDM file, scan of the templates, linking, PDM writing.
#pragma once

#include <cstdio>

namespace kordax {

// The run with the process's standard streams.
int kordax_main(int argc, char** argv);

// The run with `err` and `out` standing for standard error and standard output (neither is
// closed). Exit code: 0 on success and after the usage; 1 when the output file exists without the
// overwrite option, can't be opened or written, or the master list can't be made.
int kordax_run(int argc, char** argv, FILE* err, FILE* out);

// Forgets everything a run left (lists, description, queues, settings).
void kordax_reset();

}  // namespace kordax
