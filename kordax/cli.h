// KORDAX's options (from the environment variable KORDAX, then the command line), banner and usage.
#pragma once

namespace kordax {

// Index of the first argument that is not an option (argc when all are), or -1 after the usage was
// written. Options begin with '-'.
int cli_parse_options(int argc, char** argv);

// An empty line, then "Generate a PDM from DBF files. v2.0.03".
void cli_banner();

}  // namespace kordax
