// A temporary directory for one test.
#include "framework/draw/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>

#include "platform/kernel/kernel.h"

TempDir::TempDir(const char* stem, Use use) : use_(use) {
    std::string pattern = "/tmp/" + std::string(stem) + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
    if (use_ == Use::WindowsDirectory && !path_.empty()) platform_set_windows_directory(path_.c_str());
}

TempDir::~TempDir() {
    if (use_ == Use::WindowsDirectory) platform_set_windows_directory(nullptr);
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
