// Paths and file names on Linux paths (see path.h).
#include "framework/base/path.h"

#include <cstring>
#include <string>
#include <string_view>

#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/filename.h"

namespace {

// Copies the text into a path buffer; false (out emptied) when it does not fit.
bool put_path(char* out, std::string_view text) {
    if (text.size() >= PATH_BUF_SIZE) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

bool current_dir(std::string& out) { return platform_dir_current(out) && out.size() < PATH_BUF_SIZE; }

// The full path of a name as a string; false when the name is empty or the current directory
// cannot be had.
bool full_path(std::string_view path, std::string& out) {
    if (path.empty()) return false;
    std::string joined;
    if (path.front() != '/') {
        if (!current_dir(joined)) return false;
        joined += '/';
    }
    joined += path;

    // Drop empty and "." components; keep ".." as it is (see path.h).
    std::string result;
    bool ends_as_dir = false;
    std::size_t i = 0;
    while (i < joined.size()) {
        std::size_t slash = joined.find('/', i);
        if (slash == std::string::npos) slash = joined.size();
        std::string_view comp(joined.data() + i, slash - i);
        if (comp.empty() || comp == ".") {
            ends_as_dir = true;
        } else {
            result += '/';
            result += comp;
            ends_as_dir = false;
        }
        i = slash + 1;
    }
    if (result.empty() || ends_as_dir || joined.back() == '/') result += '/';
    out = std::move(result);
    return true;
}

// Splits a text at its last "/": the directory (with the "/") and the name.
void split_last_slash(std::string_view text, std::string_view& dir, std::string_view& name) {
    std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) {
        dir = {};
        name = text;
    } else {
        dir = text.substr(0, slash + 1);
        name = text.substr(slash + 1);
    }
}

// The full path when it can be made, else the text as it is.
std::string full_or_as_is(const char* path) {
    std::string full;
    if (full_path(path, full)) return full;
    return path;
}

// Position of the extension's "." in a name, or npos: the last ".", unless it is the name's first
// character.
std::size_t extension_dot(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
    return dot;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Writes the directory part (with its "/") or, with name_part, the name part of path to out, from
// the full path where it can be made.
int put_split_part(char* out, const char* path, bool name_part) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    if (path == nullptr) return 0;
    const std::string text = full_or_as_is(path);
    std::string_view d, n;
    split_last_slash(text, d, n);
    return put_path(out, name_part ? n : d) ? 1 : 0;
}

}  // namespace

int path_full(char* out, const char* path) {
    if (out == nullptr) return 0;
    std::string full;
    if (path != nullptr && full_path(path, full) && full.size() < PATH_BUF_SIZE) {
        std::memcpy(out, full.c_str(), full.size() + 1);
        return 1;
    }
    if (path == nullptr) {
        out[0] = '\0';
    } else if (out != path) {
        put_path(out, path);
    }
    return 0;
}

int path_split(const char* path, char* drive, char* dir, char* name) {
    if (drive != nullptr) *drive = '\0';
    if (path == nullptr) {
        if (dir != nullptr) dir[0] = '\0';
        if (name != nullptr) name[0] = '\0';
        return 0;
    }
    std::string text = full_or_as_is(path);
    std::string_view d, n;
    split_last_slash(text, d, n);
    if (dir != nullptr) put_path(dir, d);
    if (name != nullptr) put_path(name, n);
    return 1;
}

int path_build(char* out, char /*drive*/, const char* dir, const char* name) {
    if (out == nullptr || name == nullptr) return 0;
    std::string result;
    if (dir == nullptr || dir[0] != '/') {
        if (!current_dir(result)) {
            out[0] = '\0';
            return 0;
        }
        if (result.back() != '/') result += '/';
    }
    if (dir != nullptr) result += dir;
    if (name[0] != '\0' && !result.empty() && result.back() != '/') result += '/';
    result += name;
    return put_path(out, result) ? 1 : 0;
}

int path_join(char* out, const char* dir, const char* name) {
    if (out == nullptr || dir == nullptr || name == nullptr) return 0;
    std::string result = dir;
    if (!result.empty()) {
        if (result.back() == '/') result.pop_back();
        result += '/';
    }
    result += name;
    return put_path(out, result) ? 1 : 0;
}

char path_drive_of(const char* /*path*/) { return '\0'; }

int path_dir_of(char* out, const char* path) { return put_split_part(out, path, false); }

int path_name_of(char* out, const char* path) { return put_split_part(out, path, true); }

int path_extension_of(char* out, const char* path, std::size_t out_size) {
    if (out == nullptr || out_size == 0) return 0;
    out[0] = '\0';
    if (path == nullptr || path[0] == '\0') return 0;
    std::string_view d, n;
    split_last_slash(path, d, n);
    std::size_t dot = extension_dot(n);
    if (dot == std::string_view::npos) return 0;
    std::string_view ext = n.substr(dot + 1);
    if (ext.size() >= out_size) return 0;
    std::memcpy(out, ext.data(), ext.size());
    out[ext.size()] = '\0';
    return 1;
}

int path_has_extension(const char* path, const char* ext) {
    if (path == nullptr || path[0] == '\0') return 0;
    std::string_view d, n;
    split_last_slash(path, d, n);
    std::size_t dot = extension_dot(n);
    if (dot == std::string_view::npos) return 0;
    if (ext == nullptr || ext[0] == '\0') return 1;
    return equal_nocase(n.substr(dot + 1), ext) ? 1 : 0;
}

int path_replace_extension(char* path, const char* ext) {
    if (path == nullptr || path[0] == '\0') return 0;
    std::string text = path;
    std::string_view d, n;
    split_last_slash(text, d, n);
    std::size_t dot = extension_dot(n);
    if (dot != std::string_view::npos) text.resize(d.size() + dot);
    if (ext != nullptr && ext[0] != '\0') {
        text += '.';
        text += ext;
    }
    if (text.size() >= PATH_BUF_SIZE) return 0;
    std::memcpy(path, text.c_str(), text.size() + 1);
    return 1;
}

void path_strip_backslash(char* path) {
    if (path == nullptr) return;
    std::size_t len = std::strlen(path);
    if (len > 1 && path[len - 1] == '/') path[len - 1] = '\0';
}

int path_normalize_file_name(char* name, const char* default_ext) {
    if (name == nullptr || name[0] == '\0') return 0;
    if (std::strpbrk(name, "?*") != nullptr) return 0;
    std::string full;
    if (!full_path(name, full)) return 0;
    std::string_view d, n;
    split_last_slash(full, d, n);
    if (n.find_first_not_of('.') == std::string_view::npos) return 0;  // empty, or only dots
    if (default_ext != nullptr && default_ext[0] != '\0') {
        std::size_t dot = extension_dot(n);
        if (dot == std::string_view::npos) {
            full += '.';
            full += default_ext;
        } else if (dot + 1 == n.size()) {
            full += default_ext;  // "model." takes the default as well
        }
    }
    if (full.size() >= PATH_BUF_SIZE) return 0;
    std::memcpy(name, full.c_str(), full.size() + 1);
    return 1;
}

int path_check_file_name(HWND owner, char* name, const char* default_ext) {
    if (path_normalize_file_name(name, default_ext)) return 1;
    if (owner != 0) {
        tmpl_set_var("@FILENAME", TV_TEXT, name != nullptr ? name : "");
        msg_error(owner, IDS_INVALID_FILE_NAME);
    }
    return 0;
}

char path_current_drive() { return '\0'; }

int path_set_drive(char /*letter*/) { return 0; }

char* path_current_dir(char* out) {
    if (out == nullptr) return nullptr;
    std::string dir;
    if (!current_dir(dir) || !put_path(out, dir)) {
        out[0] = '\0';
        return nullptr;
    }
    return out;
}

char* path_drive_dir(char /*letter*/, char* out) { return path_current_dir(out); }

int path_change_dir(const char* path) {
    if (path == nullptr || path[0] == '\0') return 0;
    std::string dir = path;
    if (dir.size() >= PATH_BUF_SIZE) return 0;
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return platform_dir_change(dir.c_str()) == 0 ? 1 : 0;
}

int path_make_dir(const char* path) {
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= PATH_BUF_SIZE) return 0;
    return platform_dir_make(path) == 0 ? 1 : 0;
}
