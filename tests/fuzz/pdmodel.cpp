// Fuzzes the PDM table reader through the model loader: the input is written to a file, read with
// pdmodel_read_file (the first byte chooses keep-texts and the attribute tables) and freed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/kernel/profile.h"
#include "platform/script/script.h"
#include "resources/resources.h"
#include "tests/fuzz/support/pdm_input.h"

namespace {

bool set_up() {
    fuzz::set_up_input("pdmodel");
    resources_install();
    return pdmodel_ensure_registry() && pdmodel_register_classes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size < 1) return 0;
    const std::uint8_t choice = data[0];
    Stream* file = fuzz::open_input(data, size);
    if (file == nullptr) return 0;
    PdmModel model{};
    pdmodel_read_file(0, file, choice & 1, (choice & 2) != 0, (choice & 4) ? nullptr : &model);
    stream_close(file);
    pdmodel_free_all(&model);
    return 0;
}
