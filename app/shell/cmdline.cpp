// The command line's parser, which fills the batch request.
#include "app/shell/cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


#include "app/shell/commands.h"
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

constexpr char kImportExtension[] = "exa";  // display names of the imports end so
constexpr const char* kImportCodes[] = {"PBR", "SWR"};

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
    for (const char* import : kImportCodes)
        if (code.size() >= 3 && str_compare_n_nocase(code.c_str(), import, 3) == 0) return true;
    return false;
}

// The display name with its extension replaced by the import extension (added without one).
std::string with_import_extension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_dot ? name.substr(0, dot) : name) + "." + kImportExtension;
}

// The -w value: a decimal number read from its first characters, as atol reads it; no number is 0,
// and so is a number that no 32-bit window handle can be (negative or too large), rather than a
// cut one that could be any window.
std::uint32_t window_number(const std::string& value) {
    const std::string head = value.substr(0, BATCH_WINDOW_DIGITS);
    const long long n = std::atoll(head.c_str());
    return n > 0 && n <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace

void batch_set_words(const std::vector<std::string>& words) {
    batch_state().words = words;
    batch_state().words_given = true;
}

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

BatchParse batch_parse(const std::vector<std::string>& words) {
    if (words.empty()) return {0, 0};
    if (words.size() % 2 != 0) return {0, IDS_ARG_COUNT};
    batch_state().batch = 1;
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
            batch_state().model_file = value;
            batch_state().has_model = true;
        } else if (same_word(sw, "-n", "/n")) {
            batch_state().display_name = value;
            batch_state().has_display = true;
        } else if (same_word(sw, "-c", "/c")) {
            batch_state().second_file = value;
            batch_state().has_second = true;
        } else if (same_word(sw, "-w", "/w")) {
            batch_state().calling_window = window_number(value);
        } else {
            return {0, IDS_ARG_INVALID};
        }
    }
    if (!has_code || code.empty()) return {0, IDS_ARG_INVALID};
    if (batch_state().has_second && !batch_state().second_file.empty() && is_import(code)) {
        batch_state().model_file = batch_state().second_file;
        batch_state().has_model = true;
        if (batch_state().has_display) batch_state().display_name = with_import_extension(batch_state().display_name);
    }
    if (!batch_state().has_model || batch_state().model_file.empty()) return {0, IDS_ARG_INVALID};
    const GenCommand* command = gen_command_by_code(code.c_str());
    if (!command || !command->open) return {0, IDS_ARG_MODULE};
    return {command->command, 0};
}

int batch_run_command_line(HWND parent, const char* command_line) {
    std::vector<std::string> words = batch_state().words;
    if (!batch_state().words_given) {
        char** split = nullptr;
        const int count = cmdline_split(command_line, &split);
        for (int i = 0; i < count; ++i) words.emplace_back(split[i]);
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
    return 1;
}
