// mvqlk_rc: compiles resource scripts into the C++ source that registers their resources.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Usage: mvqlk_rc SCRIPT [SCRIPT...] OUTPUT.cpp [--depfile OUTPUT.d]. The scripts make one set of
// resources (each module of the program may keep its own script); the first names the output.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string depfile;
    if (args.size() >= 2 && args[args.size() - 2] == "--depfile") {
        depfile = args.back();
        args.resize(args.size() - 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s SCRIPT [SCRIPT...] OUTPUT.cpp [--depfile OUTPUT.d]\n", argv[0]);
        return 2;
    }
    const std::string output = args.back();
    args.pop_back();
    rc::CompiledResources all;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& script = args[i];
            std::ifstream in(script, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot read the resource script\n", script.c_str());
                return 1;
            }
            std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string base_dir = std::filesystem::path(script).parent_path().string();
            if (base_dir.empty()) base_dir = ".";
            rc::CompiledResources part = rc::compile(source, base_dir, script);
            if (i > 0) part.dependencies.push_back(script);
            rc::merge(all, std::move(part), script);
        }
        if (!write_file(output, rc::emit_cpp(all, std::filesystem::path(args[0]).filename().string()))) {
            std::fprintf(stderr, "%s: cannot write the output\n", output.c_str());
            return 1;
        }
        if (!depfile.empty() && !write_file(depfile, rc::emit_depfile(output, args[0], all))) {
            std::fprintf(stderr, "%s: cannot write the dependency file\n", depfile.c_str());
            return 1;
        }
    } catch (const rc::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
