// File-name templates and the directory listings of LB_DIR and CB_DIR. Names are listed in ANSI
// (filename.h): one that code page 1252 cannot hold shows '?' where it has such a character.
#include <algorithm>

#include "platform/kernel/filename.h"
#include "platform/user/internal.h"

namespace {

// One template against one name: '*' any run, '?' any one character, letters in any case.
bool matches_one(const std::string& name, const std::string& pattern) {
    std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || low(pattern[p]) == low(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "*.*" matches names without an extension too.
    if (p + 2 == pattern.size() && pattern.compare(p, 2, ".*") == 0) return true;
    return p == pattern.size();
}

}  // namespace

namespace user {

bool file_name_matches(const std::string& name, const std::string& patterns) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = patterns.find(';', start);
        const std::string one = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!one.empty() && matches_one(name, one)) return true;
        if (semi == std::string::npos) return false;
        start = semi + 1;
    }
}

bool directory_listing(UINT kinds, const char* spec, std::vector<std::string>& names) {
    names.clear();
    const std::string s = spec && *spec ? spec : "*";
    const std::size_t slash = s.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : s.substr(0, slash);
    std::string pattern = slash == std::string::npos ? s : s.substr(slash + 1);
    if (pattern.empty()) pattern = "*";
    std::vector<DirectoryEntry> entries;
    if (!platform_dir_list(dir.c_str(), entries)) return false;
    // Files are listed unless only other kinds are asked for.
    const bool files = !(kinds & DDL_EXCLUSIVE) || (kinds & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE)) ||
                       !(kinds & (DDL_DIRECTORY | DDL_DRIVES));
    const bool dirs = (kinds & DDL_DIRECTORY) != 0;
    std::vector<std::string> found_dirs, found_files;
    for (const DirectoryEntry& e : entries) {
        const std::string& name = e.name;
        if (name.front() == '.' && !(kinds & DDL_HIDDEN)) continue;  // hidden, as on Linux
        if (e.directory) {
            if (dirs) found_dirs.push_back("[" + name + "]");
        } else if (files && file_name_matches(name, pattern)) {
            found_files.push_back(name);
        }
    }
    std::string real;
    if (dirs && !(platform_real_path(dir.c_str(), true, real) && real == "/")) found_dirs.push_back("[..]");
    std::sort(found_dirs.begin(), found_dirs.end());
    std::sort(found_files.begin(), found_files.end());
    names = std::move(found_files);
    names.insert(names.end(), found_dirs.begin(), found_dirs.end());
    return true;
}

}  // namespace user
