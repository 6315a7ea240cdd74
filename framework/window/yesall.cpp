// The yes-to-all question dialog.
#include "framework/window/yesall.h"

#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kDefaultCaption = 20008;  // " %@PROG% - Confirmation "

// The answers of one run.
struct Answers {
    bool yes_to_all = false;
    bool no_to_all = false;
    bool cancel = false;
};
Answers g_answers;

}  // namespace

LRESULT msg_ask_all_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        win_set_text_res(dialog, static_cast<UINT>(dlg_number(dlg_param())));
        win_set_text_res(GetDlgItem(dialog, YESALL_TEXT), static_cast<UINT>(dlg_number(dlg_param2())));
        win_center(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case YESALL_YES: EndDialog(dialog, 1); return 1;
        case YESALL_YES_ALL:
            g_answers.yes_to_all = true;
            EndDialog(dialog, 1);
            return 1;
        case YESALL_NO: EndDialog(dialog, 0); return 1;
        case YESALL_NO_ALL:
            g_answers.no_to_all = true;
            EndDialog(dialog, 0);
            return 1;
        // The close box and Esc (IDCANCEL) answer as the Cancel button does.
        case YESALL_CANCEL:
        case IDCANCEL:
            g_answers.cancel = true;
            EndDialog(dialog, 0);
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int msg_ask_all(HWND owner, UINT caption_id, UINT text_id, int* yes_to_all, int* no_to_all, int* cancel) {
    dlg_set_param(dlg_value(caption_id ? caption_id : kDefaultCaption));
    dlg_set_param2(dlg_value(text_id));
    g_answers = Answers{};
    const INT_PTR answer = dlg_run_modal(owner, msg_ask_all_proc, YESALL_DIALOG);
    if (yes_to_all) *yes_to_all = g_answers.yes_to_all ? 1 : 0;
    if (no_to_all) *no_to_all = g_answers.no_to_all ? 1 : 0;
    if (cancel) *cancel = g_answers.cancel ? 1 : 0;
    return answer == 1 ? 1 : 0;
}
