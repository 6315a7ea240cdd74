// Test environment of the Progress generator.
#include "app/support/progress_env.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/base/tmpl.h"

void ProgressEnv::SetUp() {
    AppEnv::SetUp();
    out_dir = path("out");
    std::filesystem::create_directory(out_dir);
    saved_cwd_ = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(out_dir.c_str()), 0);
    gen_prg_set_include_counter(1);
    tmpl_set_var("@PROG", TV_TEXT, "Morvanta / Quorlink");
}

void ProgressEnv::TearDown() {
    if (!saved_cwd_.empty()) {
        EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
    }
    AppEnv::TearDown();
}

ProgressOptions ProgressEnv::options(const std::string& model_file, bool integrity, bool version7,
                                     const std::string& df) const {
    ProgressOptions o{};
    o.referential_integrity = integrity ? 1 : 0;
    o.version7 = version7 ? 1 : 0;
    std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
    std::snprintf(o.df_file, sizeof o.df_file, "%s", (df.find('/') == 0 ? df : out_dir + "/" + df).c_str());
    return o;
}

std::map<std::string, std::string> ProgressEnv::outputs() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(out_dir))
        files[entry.path().filename().string()] = read_bytes(entry.path().string());
    return files;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
