// The KORDAX run: options, banner, output PDM file, scan of the templates, linking, PDM writing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kordax {

// The run with the process's standard streams.
int kordax_main(int argc, char** argv);

// The run with `err` and `out` standing for standard error and standard output (neither is
// closed). Exit code: 0 on success and after the usage; 1 when the output file exists without the
// overwrite option, can't be opened or written, or the master list can't be made.
int kordax_run(int argc, char** argv, FILE* err, FILE* out);

// Forgets everything a run left (lists, description, queues, settings).
void kordax_reset();

// A fresh state for taking files without a whole run (the fuzzing harness, tests): everything a
// run left forgotten, the defaults with `err` and `out`, the options parsed as if given after the
// program's name, an empty master list.
void kordax_start(FILE* err, FILE* out, const std::vector<std::string>& options);

}  // namespace kordax
