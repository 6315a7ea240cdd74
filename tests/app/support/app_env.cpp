// Test environment of the generator application.
#include "app/support/app_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

}  // namespace

void AppEnv::SetUp() {
    char tmpl[] = "/tmp/mvqlk-app-XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    dir = made;
    platform_set_windows_directory(dir.c_str());
    resources_install();
    script_set_exhausted_handler(throw_exhausted);
    script("");
    ASSERT_EQ(pdmodel_ensure_registry(), 1);
    ASSERT_EQ(pdmodel_register_classes(), 1);
}

void AppEnv::TearDown() {
    pdmodel_free_all(&model);
    script_clear();
    script_clear_log_lines();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void AppEnv::script(const char* text) {
    script_load_text(text);
    script_clear_log_lines();
}

const std::vector<std::string>& AppEnv::log() const { return script_log_lines(); }

std::string AppEnv::path(const std::string& name) const { return dir + "/" + name; }

void AppEnv::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
}

Stream* AppEnv::open_text(const std::string& name, const std::string& bytes) {
    write_file(name, bytes);
    return open_path(path(name));
}

Stream* AppEnv::open_path(const std::string& file) {
    char buffer[PATH_BUF_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", file.c_str());
    return stream_open(0, buffer, FM_READ);
}

int AppEnv::read_model(const std::string& file, int keep_texts, int with_xattr) {
    Stream* stream = open_path(file);
    if (stream == nullptr) return -1;
    const int answer = pdmodel_read_file(0, stream, keep_texts, with_xattr, &model);
    stream_close(stream);
    return answer;
}

std::string pdm_table(const char* name, const std::vector<std::string>& decls,
                      const std::vector<std::vector<std::string>>& rows) {
    std::string s = std::string("/BEGIN_TABLE ") + name + "\r\n";
    for (const std::string& d : decls) s += d + "\r\n";
    s += std::string("/BEGIN_DATA ") + name + "\r\n";
    for (const auto& row : rows) {
        for (const std::string& v : row) s += v + "\r\n";
    }
    return s + "/END_TABLE " + name + "\r\n\r\n";
}

std::string pdm_header() { return pdm_table("KUVHEAD", {"NAME A30", "VERS A8", "USER A30"}, {{"Test", "7.0", "me"}}); }

std::string gtext(HGLOBAL handle) {
    if (handle == 0) return {};
    const char* p = static_cast<const char*>(GlobalLock(handle));
    std::string s = p != nullptr ? p : "";
    GlobalUnlock(handle);
    return s;
}
