// Test environment of the generator application.
#include "app/support/app_env.h"

#include <cstdio>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/kernel/memory.h"

// Sets up the registry and model classes, reads model files into the fixture's one model, and
// frees that model before the base environment is taken down.
void AppEnv::SetUp() {
    ModelEnv::SetUp();
    ASSERT_EQ(pdmodel_ensure_registry(), 1);
    ASSERT_EQ(pdmodel_register_classes(), 1);
}

void AppEnv::TearDown() {
    pdmodel_free_all(&model);
    ModelEnv::TearDown();
}

Stream* AppEnv::open_path(const std::string& file) {
    char buffer[PATH_BUF_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", file.c_str());
    return stream_open(0, buffer, FM_READ);
}

// -1 means the file did not open; otherwise the reader's own answer is passed on, and the stream
// is closed whether or not the read succeeded.
int AppEnv::read_model(const std::string& file, int keep_texts, int with_xattr) {
    Stream* stream = open_path(file);
    if (stream == nullptr) return -1;
    const int answer = pdmodel_read_file(0, stream, keep_texts, with_xattr, &model);
    stream_close(stream);
    return answer;
}

std::string pdm_header() { return pdm_table("KUVHEAD", {"NAME A30", "VERS A8", "USER A30"}, {{"Test", "7.0", "me"}}); }

std::string gtext(HGLOBAL handle) {
    if (handle == 0) return {};
    // The text is copied before the unlock, because the pointer holds just while the handle is
    // locked.
    const char* p = static_cast<const char*>(GlobalLock(handle));
    std::string s = p != nullptr ? p : "";
    GlobalUnlock(handle);
    return s;
}
