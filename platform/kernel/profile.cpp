/*
 * Serves the Win32 profile calls from INI-style text files. Each read or write turns the file name
 * into a path, loads that file afresh into a list of lines and works on the list, so nothing
 * parsed is kept between calls. Writes change only the lines concerned and then replace the whole
 * file, which lets comments and unrecognised lines survive. The one piece of shared state is the
 * directory override, which is consulted first when a name without a slash has to be placed. The
 * integer, section-name and WIN.INI calls are thin layers over the general string functions.
 */
#include "platform/kernel/profile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/filename.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/system.h"

namespace {

// Unset means that the directory is worked out from the environment on every call.
std::optional<std::string>& windows_directory_override() {
    static std::optional<std::string> dir;
    return dir;
}

// The size test keeps the root itself: "/a//" becomes "/a", but "/" stays "/".
std::string strip_trailing_slashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Case is folded char by char, so names of different lengths can be turned down before any
// folding.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (char_lower(a[i]) != char_lower(b[i])) return false;
    return true;
}

// One line of a profile file, classified.
struct ParsedLine {
    // Other covers blank lines, ';' comments and text without '='. Lookups skip such lines, but
    // they stay in the file's line list and are written back.
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;   // section name or key
    std::string_view value;  // entries only, trimmed
};

// The views in the result point into the given line and die with it. Only the first '=' splits an
// entry: " Key = a=b " gives the name "Key" and the value "a=b". A ';' starts a comment only at
// the front of a line; after a value it is part of the value.
ParsedLine parse_line(std::string_view line) {
    ParsedLine p;
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return p;
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        // Without a ']' the find answers npos and the rest of the line is the name, so "[Fonts"
        // still opens a section. Text after the ']' is ignored.
        inner = inner.substr(0, inner.find(']'));
        p.kind = ParsedLine::Section;
        p.name = trim(inner);
        return p;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = ParsedLine::Entry;
    p.name = trim(t.substr(0, eq));
    p.value = trim(t.substr(eq + 1));
    return p;
}

// The lines of one profile file; a section runs from its header to the next header.
class ProfileFile {
public:
    // A name that cannot be converted or a file that cannot be opened leaves the list empty, so
    // lookups treat it like an empty file.
    explicit ProfileFile(std::string path) : path_(std::move(path)) {
        std::string name;
        if (!filename_to_system(path_.c_str(), name)) return;
        std::ifstream in(name, std::ios::binary);
        if (!in) return;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0;
        // A last line without a line feed is kept, and a final line feed adds no empty line:
        // "a\nb" and "a\nb\n" both give two lines.
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            // The carriage return is dropped because save() puts one on every line; keeping it
            // would double it.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(std::move(line));
            start = end + 1;
        }
    }

    // Both are indexes into the line list, so a range is stale once lines are added or removed.
    struct Range {
        std::size_t header;  // index of the [section] line
        std::size_t end;     // one past its last line
    };

    // Names are compared as they read in the file: trimmed of edge blanks and tabs, whatever case.
    // The caller's name is trimmed the same way, so that "Listing " finds [Listing] and a name
    // written once is found again rather than added a second time.
    std::optional<Range> find_section(std::string_view name) const {
        name = trim(name);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            ParsedLine p = parse_line(lines_[i]);
            // The first matching header wins; a later section of the same name is not looked at.
            if (p.kind == ParsedLine::Section && same_name(p.name, name)) return Range{i, section_end(i)};
        }
        return std::nullopt;
    }

    // The search starts after the header and stops at the section's end. Of duplicate keys, the
    // first one counts.
    std::optional<std::size_t> find_key(const Range& r, std::string_view key) const {
        key = trim(key);
        for (std::size_t i = r.header + 1; i < r.end; ++i) {
            ParsedLine p = parse_line(lines_[i]);
            if (p.kind == ParsedLine::Entry && same_name(p.name, key)) return i;
        }
        return std::nullopt;
    }

    std::vector<std::string> section_names() const {
        std::vector<std::string> names;
        for (const std::string& line : lines_) {
            ParsedLine p = parse_line(line);
            if (p.kind == ParsedLine::Section) names.emplace_back(p.name);
        }
        return names;
    }

    // Keys (with_values false) or "key=value" texts of a section.
    std::vector<std::string> entries(const Range& r, bool with_values) const {
        std::vector<std::string> out;
        for (std::size_t i = r.header + 1; i < r.end; ++i) {
            ParsedLine p = parse_line(lines_[i]);
            if (p.kind != ParsedLine::Entry) continue;
            // The value is added as it stands in the file, quotes included; only the single-value
            // read strips them.
            std::string text(p.name);
            if (with_values) text.append("=").append(p.value);
            out.push_back(std::move(text));
        }
        return out;
    }

    // The view points into the stored line, so it must be used before that line is changed.
    std::string_view value_at(std::size_t line) const { return parse_line(lines_[line]).value; }

    // Removes the half-open span from..to, which fits a section's header and end directly; a
    // single line is passed as at, at + 1.
    void erase(std::size_t from, std::size_t to) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(to));
    }

    void set(std::string_view section, std::string_view key, std::string_view value) {
        section = trim(section);
        key = trim(key);
        // Three cases follow: a missing section is added at the end of the file with its entry, an
        // existing key has its line replaced, and a new key is inserted into the section.
        std::optional<Range> r = find_section(section);
        if (!r) {
            lines_.push_back("[" + std::string(section) + "]");
            lines_.push_back(std::string(key) + "=" + std::string(value));
            return;
        }
        if (std::optional<std::size_t> at = find_key(*r, key)) {
            // The key keeps the spelling it has in the file.
            std::string spelled(parse_line(lines_[*at]).name);
            lines_[*at] = spelled + "=" + std::string(value);
            return;
        }
        // The new entry goes before the blank lines that close the section, so the gap to the next
        // header remains. With the header at 4, entries at 5 and 6, a blank at 7 and the end at 8,
        // it is inserted at 7. The loop's lower bound keeps it below the header.
        std::size_t insert_at = r->end;
        while (insert_at > r->header + 1 && trim(lines_[insert_at - 1]).empty()) --insert_at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::string(key) + "=" + std::string(value));
    }

    // The file is replaced whole: written beside under a name of this process, then renamed over
    // the old one, so that a reader (or a second copy writing at the same time) sees either the
    // old file or the new one, never a mixture or a half-written file.
    bool save() const {
        std::string bytes;
        // Every line gets CR LF, the last one too, whatever line ends the file had when it was
        // read.
        for (const std::string& line : lines_) bytes.append(line).append("\r\n");
        // The temporary name extends the target's own path, so both lie in one directory and the
        // rename need not cross file systems.
        const std::string beside = path_ + "." + std::to_string(getpid()) + ".new";
        {
            std::string name;
            if (!filename_to_system(beside.c_str(), name)) return false;
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Buffered bytes may reach the disk only here, so a write error such as a full disk
            // can show up first at the close; the check has to come after it.
            out.close();
            if (out.fail()) {
                platform_file_remove(beside.c_str());
                return false;
            }
        }
        if (platform_file_rename(beside.c_str(), path_.c_str()) == 0) return true;
        // The old file is still in place when the rename fails; only the temporary one is removed.
        platform_file_remove(beside.c_str());
        return false;
    }

private:
    // Blank and comment lines before the next header count as part of this section, so deleting
    // the section removes them too. A header with nothing below it gives header + 1.
    std::size_t section_end(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines_.size() && parse_line(lines_[i]).kind != ParsedLine::Section) ++i;
        return i;
    }

    // Kept in the form the caller used; it is converted to the system's form for each file access.
    std::string path_;
    std::vector<std::string> lines_;
};

// Copies a list of names into the caller's buffer with the profile list rules.
DWORD copy_list(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    // Each name ends in a NUL and one more NUL closes the list. The callers guarantee a buffer of
    // at least one byte.
    std::string list;
    for (const std::string& n : names) list.append(n).push_back('\0');
    // The answer counts the NUL of each name but not the closing one: "a" and "b" take 5 bytes and
    // give 4.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list gets both NULs where there is room, for callers that look for the double
        // ending.
        if (list.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // A cut list still ends in two NULs, and size - 2 tells the caller that it was cut. "a" and
    // "b" in 4 bytes keep "a" with its NUL, add the two NULs and answer 2.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The size must be at least 1, since size - 1 is unsigned and would wrap at 0. A cut value answers
// size - 1: "hello" in 4 bytes gives "hel" and 3.
DWORD copy_value(std::string_view value, LPSTR buffer, DWORD size) {
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

std::string_view unquote(std::string_view v) {
    // Only one pair is taken off, and both ends must be the same quote; a lone quote is too short
    // to be a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Any slash makes the name a path of its own, so "./a.ini" is taken relative to the working
// directory instead.
bool writes_to_windows_directory(const char* file) { return std::strchr(file, '/') == nullptr; }

bool has_line_break(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace

void platform_set_windows_directory(const char* path) {
    if (path)
        windows_directory_override() = strip_trailing_slashes(path);
    else
        windows_directory_override().reset();
}

std::string platform_windows_directory() {
    // The first source that answers wins: the override, then the three environment variables in
    // turn, then the user's account entry.
    if (windows_directory_override()) return *windows_directory_override();
    if (std::string home = platform_environment_path("MVQLK_HOME"); !home.empty()) return strip_trailing_slashes(home);
    // A relative value is skipped, as the XDG base directory rules ask.
    if (std::string xdg = platform_environment_path("XDG_CONFIG_HOME"); !xdg.empty() && xdg.front() == '/')
        return strip_trailing_slashes(xdg) + "/mvqlk";
    std::string home = platform_environment_path("HOME");
    if (home.empty()) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? filename_from_system(pw->pw_dir) : "/tmp";
    }
    return strip_trailing_slashes(home) + "/.config/mvqlk";
}

bool platform_profile_path(const char* file, std::string& path) {
    if (!file || !*file) return false;
    path = writes_to_windows_directory(file) ? platform_windows_directory() + "/" + file : std::string(file);
    // The strict comparison leaves room for the closing NUL within MAX_PATH. The path is filled in
    // even when it is too long, so callers must heed the answer.
    return path.size() < MAX_PATH;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size, LPCSTR file) {
    if (!buffer || size == 0) return 0;
    std::string path;
    if (!platform_profile_path(file, path)) {
        SetLastError(file && *file ? ERROR_FILENAME_EXCED_RANGE : ERROR_INVALID_PARAMETER);
        path.clear();  // read as a missing file: every answer is the default
    }
    ProfileFile ini(path);

    // A null section asks for the section names and a null key for the keys of one section, so the
    // section has to be tested first.
    if (!section) return copy_list(ini.section_names(), buffer, size);
    std::optional<ProfileFile::Range> range = ini.find_section(section);
    if (!key) return copy_list(range ? ini.entries(*range, false) : std::vector<std::string>{}, buffer, size);
    // A key that is present with nothing after the '=' answers an empty text, not the default.
    if (range)
        if (std::optional<std::size_t> at = ini.find_key(*range, key)) return copy_value(unquote(ini.value_at(*at)), buffer, size);

    // Trailing spaces of the default are dropped before it is copied; tabs stay.
    std::string_view fallback = def ? def : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
    return copy_value(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    char text[64];
    // An empty default makes a missing key and an empty value both answer length 0, and both then
    // give the caller's number.
    if (GetPrivateProfileStringA(section, key, "", text, sizeof text, file) == 0) return static_cast<UINT>(def);
    const char* p = text;
    bool negative = false;
    // Steps over either sign and remembers only a minus.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    std::uint32_t value = 0;
    // Stops at the first other character: "12abc" gives 12, and "abc" gives 0 rather than the
    // default. Unsigned arithmetic makes too large a number wrap modulo 2^32.
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    // Negation wraps as well: "-5" becomes 4294967291, which reads as -5 when converted to int.
    return negative ? 0u - value : value;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section) return !key && !value ? TRUE : FALSE;  // all null: a cache flush, nothing to do
    // A line break in a name or value would end its line early and add lines of its own to the
    // file (a key of another section, a program name read later): such a write is refused.
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    if (!platform_profile_path(file, path)) {
        SetLastError(file && *file ? ERROR_FILENAME_EXCED_RANGE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ProfileFile ini(path);
    // A null key deletes the whole section and a null value deletes one key. If there is nothing
    // to delete, the call succeeds without touching the file.
    if (!key) {
        std::optional<ProfileFile::Range> r = ini.find_section(section);
        if (!r) return TRUE;
        ini.erase(r->header, r->end);
    } else if (!value) {
        std::optional<ProfileFile::Range> r = ini.find_section(section);
        std::optional<std::size_t> at = r ? ini.find_key(*r, key) : std::nullopt;
        if (!at) return TRUE;
        ini.erase(*at, *at + 1);
    } else {
        ini.set(section, key, value);
    }
    // Only the layer's own directory is created on demand; a file given with a path needs its
    // directory to exist already. A failure here is left for save() to run into.
    if (writes_to_windows_directory(file)) {
        platform_dir_make_all(platform_windows_directory().c_str());
    }
    if (!ini.save()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    if (!buffer || size == 0) return 0;
    std::string path;
    // Without a section or a usable path the caller still gets a properly ended empty list; the
    // last error is not set here.
    if (!section || !platform_profile_path(file, path)) return copy_list({}, buffer, size);
    ProfileFile ini(path);
    std::optional<ProfileFile::Range> r = ini.find_section(section);
    return copy_list(r ? ini.entries(*r, true) : std::vector<std::string>{}, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
    // The null section selects the list of section names.
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer, size, file);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size) {
    // The name has no slash, so it lands in the windows directory.
    return GetPrivateProfileStringA(section, key, def, buffer, size, "WIN.INI");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, int def) { return GetPrivateProfileIntA(section, key, def, "WIN.INI"); }

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, "WIN.INI");
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    std::string dir = platform_windows_directory();
    // When the buffer is missing or too small, it is left alone and the answer is the size needed
    // with the NUL. A directory of 10 characters answers 11 for a size of 10, but 10 for a size of
    // 11, so an answer below the size means success.
    if (!buffer || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}
