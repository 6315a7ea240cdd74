#include "kordax/run.h"

int main(int argc, char** argv) { return kordax::kordax_main(argc, argv); }
