// The command line's parser, the batch request, and what the generator dialogs call in batch mode.
#include "app/cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


#include "app/commands.h"
#include "app/genshared.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/wclass.h"
#include "platform/script/script.h"
#include "platform/user/user.h"

namespace {

// Turns pairs of switch and value into one request held in g_state, finds the generator command
// they name and runs it, then answers what the generator dialogs ask while they are open.
// batch_run_command_line drives the path: words from batch_set_words or cmdline_split go to
// batch_parse, and the command it gives is dispatched before the function returns. Readers see the
// state through sync_request, which rebuilds g_request from the strings. All of it is one
// process-wide state, so parsing has to come before the dialog calls, and batch_reset before a new
// request that must not inherit old values.
constexpr char kImportExtension[] = "exa";  // display names of the imports end so
constexpr const char* kImportCodes[] = {"PBR", "SWR"};

// The texts of the request, kept for the whole run.
struct BatchState {
    std::string model_file, display_name, second_file;
    bool has_model = false, has_display = false, has_second = false;
    std::int32_t batch = 0;
    std::uint32_t calling_window = 0;
    bool words_given = false;
    std::vector<std::string> words;
    INT_PTR dialog_result = 0;
    bool run_failed = false;
};

BatchState g_state;
BatchRequest g_request{};

// The pointers aim into g_state's strings and go stale when those are assigned, so they are taken
// again at each call. A text not given is null while one given empty is "", and readers treat the
// two differently.
const BatchRequest& sync_request() {
    g_request.model_file = g_state.has_model ? g_state.model_file.c_str() : nullptr;
    g_request.display_name = g_state.has_display ? g_state.display_name.c_str() : nullptr;
    g_request.second_file = g_state.has_second ? g_state.second_file.c_str() : nullptr;
    g_request.batch = g_state.batch;
    g_request.calling_window = g_state.calling_window;
    return g_request;
}

bool same_word(const std::string& word, const char* a, const char* b) {
    return str_compare_nocase(word.c_str(), a) == 0 || str_compare_nocase(word.c_str(), b) == 0;
}

// A control character in a word (a line break, an escape) is no part of a file name or a display
// name, and would reach the settings file and the log through them.
bool has_control_character(const std::string& word) {
    for (const unsigned char c : word)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool is_import(const std::string& code) {
    // Only the first three characters count: pbr and PBR2 match, PB is too short.
    for (const char* import : kImportCodes)
        if (code.size() >= 3 && str_compare_n_nocase(code.c_str(), import, 3) == 0) return true;
    return false;
}

// The display name with its extension replaced by the import extension (added without one).
std::string with_import_extension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a directory: a/model.pdm becomes a/model.exa, but
    // out.d/model becomes out.d/model.exa.
    const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_dot ? name.substr(0, dot) : name) + "." + kImportExtension;
}

// The -w value: a decimal number read from its first characters, as atol reads it; no number is 0,
// and so is a number that no 32-bit window handle can be (negative or too large), rather than a
// cut one that could be any window.
std::uint32_t window_number(const std::string& value) {
    // Fifteen characters cannot overflow long long, a case in which atoll has no defined result.
    // 4294967296 is one past the 32-bit range and gives 0.
    const std::string head = value.substr(0, BATCH_WINDOW_DIGITS);
    const long long n = std::atoll(head.c_str());
    return n > 0 && n <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(n) : 0;
}

// The answer is the batch flag, not success: a null text or one that does not fit leaves an empty
// buffer and still answers 1 in batch mode. The size counts the ending zero, so 8 bytes hold at
// most 7 characters.
int copy_out(char* out, int size, const char* text) {
    if (!out || size <= 0) return g_state.batch;
    out[0] = '\0';
    if (g_state.batch && text && std::strlen(text) < static_cast<std::size_t>(size))
        std::snprintf(out, static_cast<std::size_t>(size), "%s", text);
    return g_state.batch;
}

}  // namespace

const BatchRequest& batch_request() { return sync_request(); }

// The texts and the calling window stay, so gen_end_dialog still reports the window while the copy
// functions now give empty buffers.
void batch_clear_flag() { g_state.batch = 0; }

// The strings are replaced too, so pointers read earlier from batch_request must not be used
// afterwards.
void batch_reset() { g_state = BatchState{}; }

void batch_set_words(const std::vector<std::string>& words) {
    g_state.words = words;
    // A flag of its own, so that an empty list set here still keeps the command text from being
    // split.
    g_state.words_given = true;
}

// Only the space separates and quotes have no meaning: -f "a b" gives three words. The array has
// no null at its end, so cmdline_free needs the count returned here.
int cmdline_split(const char* text, char*** words) {
    if (words) *words = nullptr;
    if (!text || !words) return 0;
    std::vector<std::string> found;
    for (const char* p = text; *p;) {
        while (*p == ' ') ++p;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        if (p > start) found.emplace_back(start, p);
    }
    if (found.empty()) return 0;
    auto** array = static_cast<char**>(mem_alloc(static_cast<DWORD>(found.size() * sizeof(char*))));
    if (!array) return 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        array[i] = static_cast<char*>(mem_alloc(static_cast<DWORD>(found[i].size() + 1)));
        if (!array[i]) {
            // Only the first i texts exist yet, so just those and the array are freed; the
            // caller's pointer is still null.
            cmdline_free(array, static_cast<int>(i));
            return 0;
        }
        std::memcpy(array[i], found[i].c_str(), found[i].size() + 1);
    }
    *words = array;
    return static_cast<int>(found.size());
}

void cmdline_free(char** words, int count) {
    if (!words) return;
    for (int i = 0; i < count; ++i) mem_free(words[i]);
    mem_free(words);
}

// Values are stored as they are met and a refusal does not take them back: after an unknown second
// switch the batch flag and the first value remain. A switch given twice keeps its last value.
BatchParse batch_parse(const std::vector<std::string>& words) {
    if (words.empty()) return {0, 0};
    if (words.size() % 2 != 0) return {0, IDS_ARG_COUNT};
    g_state.batch = 1;
    std::string code;
    bool has_code = false;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& sw = words[i];
        const std::string& value = words[i + 1];
        if (has_control_character(sw) || has_control_character(value)) return {0, IDS_ARG_INVALID};
        if (same_word(sw, "-m", "/m")) {
            code = value;
            has_code = true;
        } else if (same_word(sw, "-f", "/f")) {
            g_state.model_file = value;
            g_state.has_model = true;
        } else if (same_word(sw, "-n", "/n")) {
            g_state.display_name = value;
            g_state.has_display = true;
        } else if (same_word(sw, "-c", "/c")) {
            g_state.second_file = value;
            g_state.has_second = true;
        } else if (same_word(sw, "-w", "/w")) {
            g_state.calling_window = window_number(value);
        } else {
            return {0, IDS_ARG_INVALID};
        }
    }
    if (!has_code || code.empty()) return {0, IDS_ARG_INVALID};
    // Waits for the end of the loop because -m may follow -c. With -m PBR -f a.pdm -c b.exa -n
    // Sales.pdm, the model file becomes b.exa and the display name Sales.exa.
    if (g_state.has_second && !g_state.second_file.empty() && is_import(code)) {
        g_state.model_file = g_state.second_file;
        g_state.has_model = true;
        if (g_state.has_display) g_state.display_name = with_import_extension(g_state.display_name);
    }
    // Tested after the step above, so an import may come with -c and no -f.
    if (!g_state.has_model || g_state.model_file.empty()) return {0, IDS_ARG_INVALID};
    const GenCommand* command = gen_command_by_code(code.c_str());
    // A code that is known but has no open entry is refused like an unknown one.
    if (!command || !command->open) return {0, IDS_ARG_MODULE};
    return {command->command, 0};
}

int batch_run_command_line(HWND parent, const char* command_line) {
    std::vector<std::string> words = g_state.words;
    if (!g_state.words_given) {
        char** split = nullptr;
        const int count = cmdline_split(command_line, &split);
        for (int i = 0; i < count; ++i) words.emplace_back(split[i]);
        // A null or blank text gives a count of 0 and a null array, which both the loop and
        // cmdline_free accept.
        cmdline_free(split, count);
    }
    // Words of blanks only are a blank command line: no switches, refused without a message.
    if (std::all_of(words.begin(), words.end(),
                    [](const std::string& w) { return w.find_first_not_of(' ') == std::string::npos; }))
        words.clear();
    const BatchParse parsed = batch_parse(words);
    if (parsed.message) msg_error(parent, parsed.message);
    if (!parsed.command) return 0;
    gen_dispatch_command(parent, parsed.command);
    // Says that a command was dispatched, not that it succeeded; batch_exit_code tells the
    // outcome.
    return 1;
}

// The dialog's result outranks the run's: a result of 1 gives 0 whatever was noted for the runs. A
// dialog cancelled with 0 gives 1 after a failed run and 0 when no run failed.
int batch_exit_code() {
    if (g_state.dialog_result < 0) return 1;
    if (g_state.dialog_result == 1) return 0;
    return g_state.run_failed ? 1 : 0;
}

void batch_note_dialog_result(INT_PTR result) { g_state.dialog_result = result; }

// Each call overwrites the one before, so only the last run counts.
void batch_note_run(int completed) { g_state.run_failed = !completed; }

int gen_prepare_batch_dialog(HWND dialog, int model_field, int browse_button) {
    if (!g_state.batch) return 0;
    win_center(dialog);
    if (model_field) {
        const BatchRequest& r = sync_request();
        // This text is for show: gen_open_model_file takes the path from the request, not from the
        // field.
        ctl_set_text(dialog, model_field, r.display_name ? r.display_name : r.model_file);
        ctl_disable(dialog, model_field);
    }
    if (browse_button) ctl_disable(dialog, browse_button);
    return 1;
}

void gen_end_dialog(HWND dialog, INT_PTR result) {
    // Depends on the window number and not on the batch flag, so the line is also logged after
    // batch_clear_flag.
    if (g_state.calling_window)
        script_log("window " + std::to_string(g_state.calling_window) + " | enabled raised");
    EndDialog(dialog, result);
}

INT_PTR gen_run_dialog(HWND parent, DLGPROC proc, int resource) {
    const INT_PTR result = dlg_run_modal(parent, proc, resource);
    // IDCANCEL and other non-negative ends fold to 0; a negative result passes unchanged, and
    // batch_exit_code answers 1 for it once it is noted.
    return result < 0 ? result : result == IDOK ? 1 : 0;
}

Stream* gen_open_model_file(HWND parent, char* path, int mode) {
    char model[PATH_BUF_SIZE];
    char* name = path;
    if (g_state.batch) {
        if (!batch_copy_model_file(model, sizeof model)) return nullptr;
        // The opener may rewrite the name it is given, so it gets a local copy and the stored
        // request stays as parsed.
        name = model;
    }
    // A named pipe or a device as the model would block the run or never end: a regular file only.
    return stream_open_regular(parent, name, mode);
}

int batch_copy_display_name(char* out, int size) {
    const BatchRequest& r = sync_request();
    return copy_out(out, size, r.display_name ? r.display_name : r.model_file);
}

int batch_copy_model_file(char* out, int size) { return copy_out(out, size, sync_request().model_file); }

int batch_copy_second_file(char* out, int size) {
    const BatchRequest& r = sync_request();
    if (!r.second_file || !*r.second_file) {
        if (out && size > 0) out[0] = '\0';
        return 0;
    }
    // copy_out answers the flag even when nothing fitted, so the first character of the buffer
    // decides.
    return copy_out(out, size, r.second_file) && out && *out ? 1 : 0;
}

int batch_delete_second_file(HWND owner) {
    char path[PATH_BUF_SIZE];
    if (!batch_copy_second_file(path, sizeof path)) return 0;
    (void)owner;
    return gen_delete_regular_file(path);
}

int batch_names_model_file(const char* name) {
    const BatchRequest& r = sync_request();
    if (!r.batch || !r.model_file || !name) return 0;
    char a[PATH_BUF_SIZE], b[PATH_BUF_SIZE];
    // Full paths make a relative and an absolute spelling of one file compare equal. A name that
    // cannot be resolved counts as no match.
    if (!path_full(a, name) || !path_full(b, r.model_file)) return 0;
    return std::strcmp(a, b) == 0 ? 1 : 0;
}
