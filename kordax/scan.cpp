#include "kordax/scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kordax/readers.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

struct QueuedIndexFile {
    std::string full_path;
    char base_name[kNameSize];
};

struct Queues {
    std::vector<QueuedIndexFile> cdx;
    std::vector<QueuedIndexFile> cmx;
    std::vector<QueuedIndexFile> mdx;
};

Queues g_queues;

// '*' and '?' matching, letters without regard to case.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool is_regular(const std::string& dir, const dirent* entry) {
#ifdef _DIRENT_HAVE_D_TYPE
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
#endif
    struct stat st;
    const std::string path = dir + entry->d_name;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void read_found_file(const std::string& full_path, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : ascii_upper(name.substr(dot));
    QueuedIndexFile queued;
    queued.full_path = full_path;
    copy_name(queued.base_name, sizeof queued.base_name, fs_name_to_oem(base));
    const char* path = full_path.c_str();
    const char* base_name = queued.base_name;
    if (extension == ".DBF") {
        dbf_read_header(path, base_name);
    } else if (extension == ".DBT" || extension == ".FPT") {
        if (g_settings.verbose) msg_printf("File '%s' seen and ignored.\n", path);
    } else if (extension == ".IDX") {
        idx_read_header(path, base_name);
    } else if (extension == ".NDX") {
        ndx_read_header(path, base_name);
    } else if (extension == ".NTX") {
        ntx_read_header(path, base_name);
    } else if (extension == ".CDX") {
        g_queues.cdx.push_back(std::move(queued));
    } else if (extension == ".CMX") {
        g_queues.cmx.push_back(std::move(queued));
    } else if (extension == ".MDX") {
        g_queues.mdx.push_back(std::move(queued));
    }
}

}  // namespace

bool dos_match(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return false;
    const bool dotless = name.find('.') == std::string_view::npos;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        return wildcard_match(pattern, name) ||
               (dotless && wildcard_match(pattern.substr(0, pattern.size() - 2), name));
    }
    if (pattern.size() >= 2 && pattern.back() == '.')
        return dotless && wildcard_match(pattern.substr(0, pattern.size() - 1), name);
    return wildcard_match(pattern, name);
}

int scan_template(const char* file_template) {
    const std::string_view text = file_template ? file_template : "";
    if (text.size() > kMaxPath) {
        msg_printf("*** File name '%s' too long, ignored.\n", std::string(text).c_str());
        return 1;
    }
    const std::size_t slash = text.rfind('/');
    const std::string dir(slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1));
    const std::string pattern(slash == std::string_view::npos ? text : text.substr(slash + 1));
    if (pattern.empty()) return 1;

    DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!stream) return 1;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        // Names beginning with a dot are hidden files, found only by a pattern that names the dot.
        if (name.front() == '.' && pattern.front() != '.') continue;
        if (!dos_match(pattern, name) || !is_regular(dir, entry)) continue;
        names.emplace_back(name);
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string full_path = dir + name;
        if (full_path.size() > kMaxPath) {
            msg_printf("*** File name '%s' too long, ignored.\n", full_path.c_str());
            continue;
        }
        read_found_file(full_path, name);
    }
    return 1;
}

void scan_read_queued() {
    Queues queues = std::move(g_queues);
    g_queues = Queues{};
    for (const QueuedIndexFile& file : queues.cdx) cdx_read_tags(file.full_path.c_str(), file.base_name);
    for (const QueuedIndexFile& file : queues.cmx) cmx_read_tags(file.full_path.c_str(), file.base_name);
    for (const QueuedIndexFile& file : queues.mdx) mdx_read_tags(file.full_path.c_str(), file.base_name);
}

void scan_reset() { g_queues = Queues{}; }

}  // namespace kordax
