// The framework's standard message boxes.
#include "framework/base/msgbox.h"

#include <cstdio>

#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kCaptionQuestion = 20008;  // " %@PROG% - Confirmation "
constexpr UINT kCaptionMessage = 20009;   // " %@PROG% - Message "
constexpr UINT kCaptionError = 20010;     // " %@PROG% - Error "

bool g_beep = true;

// Loads both texts, beeps, shows the box. Answers 0 (no box) when a text does not load.
int show_resource_box(HWND owner, UINT text_id, UINT caption_id, UINT style, UINT icon) {
    char* text = res_load_expanded(text_id);
    if (!text) return 0;
    char* caption = res_load_expanded(caption_id);
    if (!caption) {
        mem_free(text);
        return 0;
    }
    if (g_beep) MessageBeep(icon);
    const int answer = MessageBoxA(owner, text, caption, style | icon);
    mem_free(text);
    mem_free(caption);
    return answer;
}

}  // namespace

int msg_ask(HWND owner, UINT string_id, UINT buttons) {
    const int answer = show_resource_box(owner, string_id, kCaptionQuestion, buttons, MB_ICONQUESTION);
    if (answer && owner) UpdateWindow(owner);
    return answer & 0xFFFF;
}

void msg_info(HWND owner, UINT string_id) {
    show_resource_box(owner, string_id, kCaptionMessage, MB_OK, MB_ICONINFORMATION);
}

void msg_error(HWND owner, UINT string_id) {
    show_resource_box(owner, string_id, kCaptionError, MB_OK, MB_ICONEXCLAMATION);
}

void msg_field_error(HWND dialog, int control_id, UINT string_id) {
    msg_error(dialog, string_id);
    const HWND control = GetDlgItem(dialog, control_id);
    if (!control) return;
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, 32767);
}

int msg_beep_enabled() { return g_beep ? 1 : 0; }
void msg_beep_on() { g_beep = true; }
void msg_beep_off() { g_beep = false; }

char* str_from_long(LONG value, char* out) {
    if (!out) return nullptr;
    std::snprintf(out, 12, "%ld", static_cast<long>(value));
    return out;
}
