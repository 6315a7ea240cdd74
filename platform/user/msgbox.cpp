// Message boxes and beeps, answered by the input script.
#include <array>
#include <string>
#include <string_view>

#include "platform/script/script.h"
#include "platform/user/internal.h"

namespace {

struct AnswerWord {
    std::string_view word;
    int id;
};

constexpr std::array<AnswerWord, 7> kAnswerWords{{
    {"ok", IDOK},
    {"cancel", IDCANCEL},
    {"abort", IDABORT},
    {"retry", IDRETRY},
    {"ignore", IDIGNORE},
    {"yes", IDYES},
    {"no", IDNO},
}};

std::string_view word_of(int id) {
    for (const auto& a : kAnswerWords)
        if (a.id == id) return a.word;
    return "?";
}

int id_of(std::string_view word) {
    for (const auto& a : kAnswerWords)
        if (a.word == word) return a.id;
    return 0;
}

// Whether a box of this type has a button with this id.
bool has_button(UINT type, int id) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

// Line breaks are written as the two characters \n so that a box stays on one log line.
std::string one_line(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') {
            if (p[1] == '\n') ++p;
            out += "\\n";
        } else if (*p == '\n') {
            out += "\\n";
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string line_caption = one_line(caption ? caption : "Error");
    const std::string line_text = one_line(text);
    ScriptCommand cmd;
    if (!script_take("answer", cmd)) {
        const std::string what = "message box \"" + line_caption + "\"";
        script_exhausted(what.c_str());
    }
    const std::string word = user::lower_ascii(cmd.args.empty() ? std::string() : cmd.args.front());
    const int id = id_of(word);
    if (id == 0 || !has_button(type, id)) {
        script_fail("script line " + std::to_string(cmd.line) + " answers \"" + word + "\" to message box \"" +
                    line_caption + "\", which has no such button");
    }
    script_log("box " + line_caption + " | " + line_text + " | " + std::string(word_of(id)));
    return id;
}

BOOL MessageBeep(UINT type) {
    script_log("beep " + std::to_string(type));
    return TRUE;
}
