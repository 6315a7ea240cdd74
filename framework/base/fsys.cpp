// Whole-file and directory operations, the file and directory choosers, text files.
#include "framework/base/fsys.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/file.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "framework/base/waitcursor.h"
#include "platform/comdlg/comdlg.h"
#include "platform/kernel/filename.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

WindowServices g_services{};

// One-shot settings of the next chooser.
int g_help_context = 0;
UINT_PTR (*g_next_hook)(HWND, UINT, WPARAM, LPARAM) = nullptr;

constexpr const char* kTextFilter = "*.txt|*.txt|*.*|*.*|";

void set_text_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value ? value : ""); }

// Copies a name into a path buffer; false when it does not fit.
bool copy_path(char (&out)[PATH_BUF_SIZE], const char* name) {
    if (!name) return false;
    const std::size_t n = std::strlen(name);
    if (n >= PATH_BUF_SIZE) return false;
    std::memcpy(out, name, n + 1);
    return true;
}

// Both names stand for the same file (also through links or other spellings).
bool same_file(const char* a, const char* b) {
    struct stat sa, sb;
    if (platform_file_stat(a, &sa) != 0 || platform_file_stat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The full name of a file for the boxes, or the name as given when it cannot be made full.
std::string full_name(const char* name) {
    char buf[PATH_BUF_SIZE];
    if (path_full(buf, name)) return buf;
    return name ? name : "";
}

// Reads up to n bytes; -1 on a read error, 0 at the end of the file.
long read_some(FileHandle file, char* buffer, DWORD n) {
    const int fd = file_descriptor(file);
    if (fd < 0) return -1;
    for (;;) {
        const ssize_t r = ::read(fd, buffer, n);
        if (r >= 0) return static_cast<long>(r);
        if (errno != EINTR) return -1;
    }
}

// The framework's dialog message hook around a chooser that shows a Help button.
class DialogHookScope {
public:
    explicit DialogHookScope(bool on) : on_(on && g_services.dialog_hook_install) {
        if (on_) g_services.dialog_hook_install();
    }
    ~DialogHookScope() {
        if (on_ && g_services.dialog_hook_remove) g_services.dialog_hook_remove();
    }
    DialogHookScope(const DialogHookScope&) = delete;
    DialogHookScope& operator=(const DialogHookScope&) = delete;

private:
    bool on_;
};

// A dialog item moved and sized to a rectangle given in dialog units (left, top, right, bottom).
void place_item(HWND dialog, int id, int left, int top, int right, int bottom) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) return;
    RECT r{left, top, right, bottom};
    MapDialogRect(dialog, &r);
    SetWindowPos(item, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

// A dialog item moved to a position in dialog units, its size kept.
void move_item(HWND dialog, int id, int left, int top) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) return;
    RECT r{left, top, 0, 0};
    MapDialogRect(dialog, &r);
    SetWindowPos(item, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void hide_item(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) return;
    EnableWindow(item, FALSE);
    ShowWindow(item, SW_HIDE);
}

bool is_help_command(WPARAM wparam) {
    const int id = LOWORD(wparam);
    return id == pshHelp || id == FSYS_HELP_COMMAND;
}

UINT_PTR pass_to_look(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (fsys_dialog_ctl_color(dialog, message, wparam, lparam, &result)) return static_cast<UINT_PTR>(result);
    return 0;
}

// Runs the open-file dialog with the framework's flags, help handling and hook. 1 on OK.
int run_chooser(HWND owner, const char* title, const char* filter, char* file,
                UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM)) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = PATH_BUF_SIZE;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOTESTFILECREATE | OFN_ENABLEHOOK;
    ofn.lpfnHook = hook;
    const bool help = g_help_context != 0;
    if (help) ofn.Flags |= OFN_SHOWHELP;
    DialogHookScope scope(help);
    return GetOpenFileNameA(&ofn) ? 1 : 0;
}

int copy_tree(const std::string& destination, const std::string& source) {
    path_make_dir(destination.c_str());
    std::vector<DirectoryEntry> entries;
    if (!platform_dir_list(source.c_str(), entries)) return 0;
    int copied = 0;
    for (const DirectoryEntry& e : entries) {
        const std::string& name = e.name;
        const std::string from = source + "/" + name;
        const std::string to = destination + "/" + name;
        if (from.size() >= PATH_BUF_SIZE || to.size() >= PATH_BUF_SIZE) continue;
        struct stat st;
        if (platform_file_lstat(from.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            copied += copy_tree(to, from);
            continue;
        }
        // A link counts as what it points to; links to directories are not followed (they could
        // lead back into the tree), and only regular files are copied.
        if (S_ISLNK(st.st_mode) && platform_file_stat(from.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;
        copied += file_copy(to.c_str(), from.c_str());
    }
    return copied;
}

// Copies the paths to src and dst and opens source for reading and destination with out_mode.
// Answers false, with nothing left open, when a path is too long, when both name the same file
// (the error is shown) or when either cannot be opened.
bool open_copy_pair(const char* destination, const char* source, int out_mode, char (&src)[PATH_BUF_SIZE],
                    char (&dst)[PATH_BUF_SIZE], FileHandle& in, FileHandle& out) {
    if (!copy_path(src, source) || !copy_path(dst, destination)) return false;
    if (same_file(src, dst)) {
        set_text_var("@FILENAME", full_name(dst).c_str());
        msg_error(0, IDS_CANT_OPEN_FILE);
        return false;
    }
    in = file_open(0, src, FM_READ | FM_BINARY);
    if (!in) return false;
    out = file_open(0, dst, out_mode);
    if (!out) {
        file_close(in);
        return false;
    }
    return true;
}

// Writes what is read from in to out, a buffer at a time, until the end of in (or, with
// stop_at_short_read, until a read gives less than a full buffer). Answers false on a read or a
// write error (a write error is shown).
bool copy_contents(FileHandle in, FileHandle out, std::vector<char>& buffer, bool stop_at_short_read) {
    const DWORD piece = static_cast<DWORD>(buffer.size());
    for (;;) {
        const long n = read_some(in, buffer.data(), piece);
        if (n < 0) return false;
        if (n > 0 && !file_write(out, buffer.data(), static_cast<DWORD>(n))) {
            msg_error(0, IDS_CANT_WRITE_FILE);
            return false;
        }
        if (n == 0 || (stop_at_short_read && static_cast<DWORD>(n) < piece)) return true;
    }
}

}  // namespace

// ---- Window services --------------------------------------------------------------------------

void fsys_install_window_services(const WindowServices* services) {
    g_services = services ? *services : WindowServices{};
}

int fsys_show_help(HWND owner, int context) {
    return g_services.show_help ? g_services.show_help(owner, context) : 1;
}

int fsys_dialog_ctl_color(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (!g_services.dialog_ctl_color) return 0;
    LRESULT ignored = 0;
    return g_services.dialog_ctl_color(dialog, message, wparam, lparam, result ? result : &ignored);
}

HWND fsys_frame_window() { return g_services.frame_window ? g_services.frame_window() : 0; }

// ---- The last-used directory ------------------------------------------------------------------

void settings_save_dir(const char* path, const char* key) {
    if (!path || !key || !*key) return;
    char dir[PATH_BUF_SIZE] = {};
    if (!path_split(path, nullptr, dir, nullptr) || !dir[0]) return;
    settings_set_string(key, dir);
}

void settings_restore_dir(const char* key) {
    if (!key || !*key) return;
    // One byte more than a path buffer: a value that fills it is too long and is not used cut.
    char dir[PATH_BUF_SIZE + 1] = {};
    if (!settings_get_string(key, dir, sizeof dir, "")) return;
    if (std::strlen(dir) >= PATH_BUF_SIZE) return;
    path_change_dir(dir);
}

// ---- Directories and files --------------------------------------------------------------------

int dir_ensure(HWND owner, char* directory, int ask) {
    if (!directory || !*directory) return 0;
    set_text_var("@DIRNAME", directory);
    if (path_change_dir(directory)) return 1;
    // A directory name may end in "/"; the file test needs the name without it.
    path_strip_backslash(directory);
    if (file_exists(owner, directory)) {
        msg_error(owner, IDS_INVALID_DIR_NAME);
        return 0;
    }
    if (ask && msg_ask(owner, IDS_DIR_CREATE_ASK, MB_YESNO) != IDYES) return 0;
    if (!path_make_dir(directory)) {
        msg_error(owner, IDS_CANT_CREATE_DIR);
        return 0;
    }
    if (!path_change_dir(directory)) {
        msg_error(owner, IDS_INVALID_DIR_NAME);
        return 0;
    }
    return 1;
}

int dir_remove(const char* directory) {
    if (!directory || !*directory) return 0;
    return platform_dir_remove(directory) == 0 ? 1 : 0;
}

int file_temp_name(char* out, const char* prefix) {
    if (!out || !prefix) return 0;
    out[0] = '\0';
    char dir[MAX_PATH] = {};
    const DWORD n = GetTempPathA(sizeof dir, dir);
    if (n == 0 || n >= sizeof dir) return 0;
    if (GetTempFileNameA(dir, prefix, 0, out) == 0) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int file_copy(const char* destination, const char* source) {
    char src[PATH_BUF_SIZE], dst[PATH_BUF_SIZE];
    FileHandle in = 0, out = 0;
    // Copying a file onto itself would empty it before the first byte is read.
    if (!open_copy_pair(destination, source, FM_CREATE | FM_BINARY, src, dst, in, out)) return 0;
    const std::uint64_t size = file_size(in);
    std::vector<char> buffer(size > 0 && size < FSYS_COPY_PIECE ? static_cast<std::size_t>(size) : FSYS_COPY_PIECE);
    const bool ok = copy_contents(in, out, buffer, false);
    file_close(in);
    file_close(out);
    if (!ok) {
        platform_file_remove(dst);
        return 0;
    }
    return 1;
}

int file_append(const char* destination, const char* source) {
    char src[PATH_BUF_SIZE], dst[PATH_BUF_SIZE];
    FileHandle in = 0, out = 0;
    // Appending a file to itself would read what it has just written, without end.
    if (!open_copy_pair(destination, source, FM_WRITE | FM_BINARY, src, dst, in, out)) return 0;
    std::vector<char> buffer(FSYS_COPY_PIECE);
    const bool ok = file_seek(out, 0, FILE_SEEK_END) >= 0 && copy_contents(in, out, buffer, true);
    file_close(in);
    file_close(out);
    return ok ? 1 : 0;
}

int dir_copy_tree(const char* destination, const char* source) {
    char src[PATH_BUF_SIZE], dst[PATH_BUF_SIZE];
    if (!copy_path(src, source) || !copy_path(dst, destination) || !src[0] || !dst[0]) return 0;
    path_strip_backslash(src);
    path_strip_backslash(dst);
    // A destination inside the source would be copied into itself again and again.
    std::string f, t;
    if (!platform_real_path(src, true, f)) {
        // A source that cannot be listed copies nothing; the destination is made all the same.
        path_make_dir(dst);
        return 0;
    }
    if (!platform_real_path(dst, false, t)) return 0;
    if (t == f || (t.size() > f.size() && t.compare(0, f.size(), f) == 0 && (f == "/" || t[f.size()] == '/')))
        return 0;
    return copy_tree(dst, src);
}

int file_exists(HWND owner, char* name) {
    if (!name || !path_check_file_name(owner, name, nullptr)) return 0;
    struct stat st;
    return platform_file_stat(name, &st) == 0 ? 1 : 0;
}

int file_confirm_overwrite(HWND owner, char* name) {
    if (!file_exists(owner, name)) return 1;
    set_text_var("@FILENAME", name);
    return msg_ask(owner, IDS_FILE_EXISTS_REPLACE, MB_YESNO) == IDNO ? 0 : 1;
}

void file_delete(HWND owner, char* name, int ask) {
    if (!name || !*name) return;
    if (ask) {
        set_text_var("@FILENAME", name);
        if (msg_ask(owner, IDS_FILE_DELETE_ASK, MB_YESNO) != IDYES) return;
    }
    platform_file_remove(name);
}

int file_rename(const char* old_name, const char* new_name) {
    if (!old_name || !new_name || !*old_name || !*new_name) return 0;
    // rename replaces the target in one step: when it fails the target is still there.
    return platform_file_rename(old_name, new_name) == 0 ? 1 : 0;
}

// ---- Choosers ---------------------------------------------------------------------------------

void filedlg_set_help(int context) { g_help_context = context; }

void filedlg_set_hook(UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM)) { g_next_hook = hook; }

int filedlg_type_extension(const char* display_text, char* out) {
    if (!out) return 0;
    out[0] = '\0';
    if (!display_text) return 0;
    std::string s = display_text;
    if (const auto open = s.find('('); open != std::string::npos) s.erase(0, open + 1);
    if (const auto star = s.find('*'); star != std::string::npos) s.erase(star, 1);
    if (const auto dot = s.find('.'); dot != std::string::npos) s.erase(dot, 1);
    for (char& c : s)
        if (c == ')') c = ' ';
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    str_normalize_spaces(buf.data());
    str_cut(buf.data(), 3);
    std::strcpy(out, buf.data());
    return out[0] ? 1 : 0;
}

int filedlg_open(HWND owner, UINT title_id, const char* filter, char* path) {
    if (!filter || !*filter || !path) return 0;
    char* title = res_load_string(title_id ? title_id : IDS_CHOOSE_FILE);
    if (!title) {
        path[0] = '\0';
        return 0;
    }
    // The last character of the filter names its separator; the dialog wants terminators.
    std::string filters = filter;
    const char separator = filters.back();
    for (char& c : filters)
        if (c == separator) c = '\0';
    filters.push_back('\0');

    if (path[0]) {
        char dir[PATH_BUF_SIZE] = {};
        char name[PATH_BUF_SIZE] = {};
        if (path_split(path, nullptr, dir, name)) {
            if (dir[0]) path_change_dir(dir);
            std::strcpy(path, name);
        }
    }
    UINT_PTR (*hook)(HWND, UINT, WPARAM, LPARAM) = g_next_hook ? g_next_hook : filedlg_hook;
    g_next_hook = nullptr;
    const int chosen = run_chooser(owner, title, filters.data(), path, hook);
    if (!chosen) path[0] = '\0';
    mem_free(title);
    g_help_context = 0;
    if (owner) UpdateWindow(owner);
    return chosen;
}

UINT_PTR filedlg_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const HWND label = GetDlgItem(dialog, stc3);
        if (label) {
            RECT r{0, 0, 76, 8};
            MapDialogRect(dialog, &r);
            SetWindowPos(label, 0, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && is_help_command(wparam)) {
        fsys_show_help(dialog, g_help_context);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        // A typed name without an extension gets the one of the selected file type.
        char name[PATH_BUF_SIZE] = {};
        GetDlgItemTextA(dialog, edt1, name, sizeof name);
        char ext[PATH_BUF_SIZE];
        const bool is_dir = name[0] && platform_is_directory(name);
        if (name[0] && !is_dir && !path_extension_of(ext, name)) {
            const LRESULT type = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
            char text[PATH_BUF_SIZE] = {};
            if (type >= 0 && SendDlgItemMessageA(dialog, cmb1, CB_GETLBTEXTLEN, static_cast<WPARAM>(type), 0) <
                                 static_cast<LRESULT>(sizeof text))
                SendDlgItemMessageA(dialog, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(text));
            char type_ext[8];
            if (filedlg_type_extension(text, type_ext) && path_replace_extension(name, type_ext))
                SetDlgItemTextA(dialog, edt1, name);
        }
        return 0;
    }
    return pass_to_look(dialog, message, wparam, lparam);
}

int dirdlg_choose(HWND owner, UINT title_id, char* directory) {
    if (!directory) return 0;
    char* title = res_load_string(title_id ? title_id : IDS_CHOOSE_DIRECTORY);
    if (!title) {
        directory[0] = '\0';
        return 0;
    }
    path_strip_backslash(directory);
    if (directory[0]) path_change_dir(directory);
    static constexpr char kAllFiles[] = "*.*\0*.*\0";
    char proposed[PATH_BUF_SIZE];
    std::strcpy(proposed, directory);
    const int chosen = run_chooser(owner, title, kAllFiles, proposed, dirdlg_hook);
    if (!chosen || !path_current_dir(directory)) directory[0] = '\0';
    mem_free(title);
    g_help_context = 0;
    return directory[0] ? chosen : 0;
}

UINT_PTR dirdlg_hook(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // Only the directory part of the dialog stays.
        for (const int id : {stc3, edt1, lst1, stc2, cmb1, chx1}) hide_item(dialog, id);
        place_item(dialog, stc5, 6, 6, 118, 14);
        place_item(dialog, stc1, 6, 18, 118, 26);
        place_item(dialog, lst2, 6, 32, 118, 101);
        place_item(dialog, stc4, 6, 104, 118, 112);
        place_item(dialog, cmb2, 6, 114, 118, 182);
        move_item(dialog, IDOK, 124, 6);
        move_item(dialog, IDCANCEL, 124, 24);
        move_item(dialog, pshHelp, 124, 46);
        move_item(dialog, psh14, 124, 114);
        // 186 by 152 units, widened by what the OK button is wider than 50 units.
        RECT size{0, 0, 186, 152};
        MapDialogRect(dialog, &size);
        RECT fifty{0, 0, 50, 0};
        MapDialogRect(dialog, &fifty);
        RECT ok{};
        if (const HWND button = GetDlgItem(dialog, IDOK)) GetWindowRect(button, &ok);
        const int width = size.right + (ok.right - ok.left) - fifty.right;
        RECT outer{}, inner{};
        GetWindowRect(dialog, &outer);
        GetClientRect(dialog, &inner);
        const int frame_x = (outer.right - outer.left) - (inner.right - inner.left);
        const int frame_y = (outer.bottom - outer.top) - (inner.bottom - inner.top);
        SetWindowPos(dialog, 0, 0, 0, width + frame_x, size.bottom + frame_y, SWP_NOMOVE | SWP_NOZORDER);
        return TRUE;
    }
    if (message == WM_COMMAND && is_help_command(wparam)) {
        fsys_show_help(dialog, g_help_context);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        // OK enters the directory selected in the list, then ends the dialog.
        const HWND list = GetDlgItem(dialog, lst2);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), static_cast<LPARAM>(list));
        EndDialog(dialog, IDOK);
        return 1;
    }
    return pass_to_look(dialog, message, wparam, lparam);
}

// ---- Text files -------------------------------------------------------------------------------

int text_save_file(HWND owner, const char* text, char* name) {
    char local[PATH_BUF_SIZE] = {};
    char* file = name ? name : local;
    if (!file[0] && !filedlg_open(owner, IDS_CHOOSE_SAVE_FILE, kTextFilter, file)) return 0;
    if (!file_confirm_overwrite(owner, file)) return 0;
    Stream* stream = stream_open(owner, file, FM_CREATE);
    if (!stream) return 0;
    WaitCursor wait;
    // The writer trims the text in place: it gets a copy.
    std::vector<char> copy;
    if (text) copy.assign(text, text + std::strlen(text));
    copy.push_back('\0');
    const int written = stream_write_wrapped(copy.data(), stream, false, false);
    const int closed = stream_close(stream);
    return written && closed ? 1 : 0;
}

char* text_load_file(HWND owner, char* name) {
    char local[PATH_BUF_SIZE] = {};
    char* file = name ? name : local;
    if (!file[0] && !filedlg_open(owner, IDS_CHOOSE_LOAD_FILE, kTextFilter, file)) return nullptr;
    Stream* stream = stream_open(owner, file, FM_READ);
    if (!stream) return nullptr;
    WaitCursor wait;
    char* text = stream_read_rest(stream, false);
    stream_close(stream);
    return text;
}
