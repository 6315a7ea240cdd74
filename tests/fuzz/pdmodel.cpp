// Fuzzes the PDM table reader through the model loader: the input is written to a file, read with
// pdmodel_read_file (the first byte chooses keep-texts and the attribute tables) and freed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/pdmodel.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/kernel/profile.h"
#include "platform/script/script.h"
#include "resources/resources.h"
#include "tests/fuzz/support/answers.h"

namespace {

std::string g_path;

bool set_up() {
    char dir[] = "/tmp/mvqlk-fuzz-pdmodel-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    platform_set_windows_directory(dir);
    g_path = std::string(dir) + "/input.pdm";
    resources_install();
    fuzz::set_up_answers();
    return pdmodel_ensure_registry() && pdmodel_register_classes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size < 1) return 0;
    const std::uint8_t choice = data[0];
    std::FILE* out = std::fopen(g_path.c_str(), "wb");
    if (out == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
    fuzz::load_answers(data, size);
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", g_path.c_str());
    Stream* file = stream_open(0, name, FM_READ);
    if (file == nullptr) return 0;
    PdmModel model{};
    pdmodel_read_file(0, file, choice & 1, (choice & 2) != 0, (choice & 4) ? nullptr : &model);
    stream_close(file);
    pdmodel_free_all(&model);
    return 0;
}
