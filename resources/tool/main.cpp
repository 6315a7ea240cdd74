// mvqlk_rc: compiles a resource script into the C++ source that registers its resources.
// Usage: mvqlk_rc SCRIPT OUTPUT.cpp [--depfile OUTPUT.d]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "resources/tool/rc.h"

namespace {

bool write_file(const std::string& path, const std::string& content) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << content;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--depfile")) {
        std::fprintf(stderr, "usage: %s SCRIPT OUTPUT.cpp [--depfile OUTPUT.d]\n", argv[0]);
        return 2;
    }
    const std::string script = argv[1];
    const std::string output = argv[2];
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the resource script\n", script.c_str());
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string base_dir = std::filesystem::path(script).parent_path().string();
    if (base_dir.empty()) base_dir = ".";
    try {
        rc::CompiledResources res = rc::compile(source, base_dir, script);
        if (!write_file(output, rc::emit_cpp(res, std::filesystem::path(script).filename().string()))) {
            std::fprintf(stderr, "%s: cannot write the output\n", output.c_str());
            return 1;
        }
        if (argc == 5 && !write_file(argv[4], rc::emit_depfile(output, script, res))) {
            std::fprintf(stderr, "%s: cannot write the dependency file\n", argv[4]);
            return 1;
        }
    } catch (const rc::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
