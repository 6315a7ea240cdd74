#include <cstdio>

#include "resources/tool/rc.h"

namespace rc {

// Printable ASCII as it is, everything else as a 3-digit octal escape (which can never run into a
// following digit).
std::string cpp_literal(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", u);
            out += esc;
        }
    }
    return out + "\"";
}

namespace {

std::string type_or_name(const ResourceId& id) {
    return id.is_name ? cpp_literal(id.name) + ", 0" : "nullptr, " + std::to_string(id.number);
}

std::string depfile_escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

std::string emit_cpp(const CompiledResources& res, const std::string& script_name) {
    std::string out;
    out += "// Generated from " + script_name + " by the resource compiler (resources/tool). Do not edit.\n";
    out += "#include <iterator>\n\n#include \"platform/kernel/resource.h\"\n#include \"resources/resources.h\"\n";
    out += "#include \"platform/user/dlgtemplate.h\"\n#include \"platform/user/user.h\"\n\n";
    out += "namespace {\n\n";
    if (!res.strings.empty()) {
        out += "const PlatformString kStrings[] = {\n";
        for (const auto& [id, text] : res.strings)
            out += "    {" + std::to_string(id) + ", " + cpp_literal(text) + ", " + std::to_string(text.size()) + "},\n";
        out += "};\n\n";
    }
    for (std::size_t i = 0; i < res.resources.size(); ++i) {
        const Resource& r = res.resources[i];
        if (r.typed) {
            out += "// " + r.type.describe() + " " + r.name.describe() + "\n";
            out += r.typed->definition("kData" + std::to_string(i)) + "\n";
            continue;
        }
        if (r.data.empty()) continue;
        out += "// " + r.type.describe() + " " + r.name.describe() + "\n";
        out += "const unsigned char kData" + std::to_string(i) + "[] = {";
        for (std::size_t b = 0; b < r.data.size(); ++b) {
            if (b % 16 == 0) out += "\n   ";
            out += " " + std::to_string(r.data[b]) + ",";
        }
        out += "\n};\n\n";
    }
    if (!res.resources.empty()) {
        out += "const PlatformResource kResources[] = {\n";
        for (std::size_t i = 0; i < res.resources.size(); ++i) {
            const Resource& r = res.resources[i];
            const std::string sym = "kData" + std::to_string(i);
            std::string data = r.typed ? "&" + sym + ", sizeof " + sym : r.data.empty() ? "nullptr, 0" : sym + ", sizeof " + sym;
            out += "    {" + type_or_name(r.type) + ", " + type_or_name(r.name) + ", " + data + "},\n";
        }
        out += "};\n\n";
    }
    out += "}  // namespace\n\n";
    out += "void resources_install() {\n";
    out += res.strings.empty() ? "    platform_register_strings(nullptr, 0);\n"
                               : "    platform_register_strings(kStrings, std::size(kStrings));\n";
    out += res.resources.empty() ? "    platform_register_resources(nullptr, 0);\n"
                                 : "    platform_register_resources(kResources, std::size(kResources));\n";
    out += "}\n";
    return out;
}

std::string emit_depfile(const std::string& target, const std::string& script, const CompiledResources& res) {
    std::string out = depfile_escape(target) + ": " + depfile_escape(script);
    for (const std::string& d : res.dependencies) out += " \\\n  " + depfile_escape(d);
    return out + "\n";
}

// Adds the resources of one script to those of the scripts before it: an id used twice is an error.
void merge(rc::CompiledResources& all, rc::CompiledResources&& part, const std::string& script) {
    for (auto& [id, text] : part.strings)
        if (!all.strings.emplace(id, std::move(text)).second)
            throw rc::Error(script + ": string " + std::to_string(id) + " is defined by an earlier script");
    for (rc::Resource& r : part.resources) {
        for (const rc::Resource& o : all.resources)
            if (o.type == r.type && o.name == r.name)
                throw rc::Error(script + ":" + std::to_string(r.line) + ": resource " + r.type.describe() + " " +
                                r.name.describe() + " is defined by an earlier script");
        all.resources.push_back(std::move(r));
    }
    for (std::string& d : part.dependencies) all.dependencies.push_back(std::move(d));
}

}  // namespace rc
