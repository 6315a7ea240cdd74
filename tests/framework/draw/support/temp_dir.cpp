// A temporary directory for one test.
#include "framework/draw/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/kernel.h"

// Makes a uniquely named directory under /tmp, can point the platform's Windows directory at it,
// and undoes both in the destructor. Files are written and read whole, in binary mode.
TempDir::TempDir(const char* stem, Use use) : use_(use) {
    std::string pattern = "/tmp/" + std::string(stem) + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
    if (use_ == Use::WindowsDirectory && !path_.empty()) platform_set_windows_directory(path_.c_str());
}

TempDir::~TempDir() {
    // Comes before the early return, so the setting is also cleared when no directory was made.
    if (use_ == Use::WindowsDirectory) platform_set_windows_directory(nullptr);
    if (path_.empty()) return;
    std::error_code ec;
    // With ec, a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
