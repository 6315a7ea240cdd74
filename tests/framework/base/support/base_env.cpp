// Test environment of the framework's base services.
#include "framework/base/support/base_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

// A modal loop or a message box that finds no input fails the test instead of ending the program.
[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

}  // namespace

void BaseEnv::SetUp() {
    char tmpl[] = "/tmp/mvqlk-base-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    ASSERT_NE(dir, nullptr);
    windows_dir = dir;
    platform_set_windows_directory(windows_dir.c_str());
    resources_install();
    script_set_exhausted_handler(throw_exhausted);
    script("");
}

void BaseEnv::TearDown() {
    platform_set_alloc_failure(nullptr);
    platform_set_windows_directory(nullptr);
    script_clear();
    script_clear_log_lines();
    std::error_code ec;
    std::filesystem::remove_all(windows_dir, ec);
}

void BaseEnv::script(const char* text) {
    script_load_text(text);
    script_clear_log_lines();
}

const std::vector<std::string>& BaseEnv::log() const { return script_log_lines(); }

std::vector<std::string> BaseEnv::boxes() const {
    std::vector<std::string> out;
    for (const std::string& line : log())
        if (line.rfind("box ", 0) == 0) out.push_back(line);
    return out;
}

std::string BaseEnv::path(const std::string& name) const { return windows_dir + "/" + name; }

void BaseEnv::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
}

std::string BaseEnv::read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
