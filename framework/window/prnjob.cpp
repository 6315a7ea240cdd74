// Print jobs: the abort dialog, the abort procedure and the steps of one job.
#include "framework/window/prnjob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/base/appval.h"
#include "framework/base/msgbox.h"
#include "framework/draw/printer.h"
#include "framework/window/ctl.h"
#include "framework/window/look3d.h"
#include "framework/window/winmain.h"
#include "platform/win.h"

namespace {

// Carries a single print job from start to end through printer escapes, beside a modeless dialog
// that lets the user cancel. One shared record holds the state: the start fills it, failing
// escapes set its error flag, the dialog sets its abort flag, and the end resets it. The abort
// procedure dispatches waiting messages, called by GDI or through prn_pump_messages, and that is
// how a click on Cancel gets through. The end step is needed after a failed start too, since the
// record stays in use and windows may still be disabled.
constexpr int kMaxCopies = 99;
constexpr UINT kCancelQuestion = 22226;  // "Do you want to cancel printing ?"
constexpr UINT kStartFailed = 22227;

struct Job {
    bool running = false;
    DrawContext* context = nullptr;
    int error = 0;
    int aborted = 0;
    // True only when the start itself disabled the frame, so that the end does not enable a frame
    // that was already disabled before the job.
    bool windows_disabled = false;
    HWND frame = 0;
    HWND dialog = 0;
};
Job g_job;

bool is_job(const DrawContext* context) { return g_job.running && context && context == g_job.context && context->dc; }

}  // namespace

int prn_error() { return g_job.error; }
void prn_set_error(int flag) { g_job.error = flag; }
int prn_aborted() { return g_job.aborted; }
int prn_job_running() { return g_job.running ? 1 : 0; }

BOOL prn_abort_proc(HDC, int) {
    MSG msg;
    // The loop stops as soon as a dispatched message sets the abort flag; what is still queued
    // waits for the program's next message loop.
    while (!g_job.aborted && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        // Gives the modeless dialog its keyboard handling, such as Tab and Esc. A message used up
        // here must not be dispatched a second time.
        if (g_job.dialog && IsDialogMessageA(g_job.dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // FALSE tells GDI to cancel the print job.
    return g_job.aborted ? FALSE : TRUE;
}

LRESULT prn_abort_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG: {
        char text[256];
        ctl_set_text(dialog, PRN_ABORT_PRINTER, prn_description(text));
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // The focus was set by hand; 0 keeps Windows from moving it to the default control.
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) != IDCANCEL) return 0;
        // The question runs inside the dispatch of the message, so the printing code does not go
        // on until it is answered. Any answer but Yes leaves the job running.
        g_job.aborted = msg_ask(dialog, kCancelQuestion, MB_YESNO) == IDYES ? 1 : 0;
        return 1;
    default: return 0;
    }
}

int prn_start_document(HWND owner, DrawContext* context, const char* name) {
    // The abort loop dispatches messages: a second Print must not take over the running job.
    if (g_job.running || !context || !context->dc) return 0;
    // Also clears an error flag that prn_set_error left behind outside a job.
    g_job = Job{};
    g_job.running = true;
    g_job.context = context;
    g_job.frame = app_frame_window();
    // Messages are dispatched while printing, so the frame and the owner are disabled to keep the
    // user out of them. With a frame that is already disabled, the owner is left alone as well.
    if (g_job.frame && IsWindowEnabled(g_job.frame)) {
        if (owner) EnableWindow(owner, FALSE);
        EnableWindow(g_job.frame, FALSE);
        g_job.windows_disabled = true;
    }
    const char* title = name ? name : "";
    // The job goes on without a dialog when this fails; the later users of the handle test it
    // first.
    g_job.dialog = CreateDialogA(app_instance(), MAKEINTRESOURCE(PRN_ABORT_DIALOG), owner, prn_abort_dialog_proc);
    if (g_job.dialog) {
        ctl_set_text(g_job.dialog, PRN_ABORT_DOCUMENT, title);
        ShowWindow(g_job.dialog, SW_SHOW);
        SetActiveWindow(g_job.dialog);
        // Paints the dialog now, since no message loop may run until the abort procedure is
        // called.
        UpdateWindow(g_job.dialog);
    }
    // The abort procedure has to be in place before the document starts.
    Escape(context->dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&prn_abort_proc), nullptr);
    if (Escape(context->dc, STARTDOC, static_cast<int>(std::strlen(title)) + 1, title, nullptr) <= 0) {
        g_job.error = 1;
        msg_error(owner, kStartFailed);
        return 0;
    }
    return 1;
}

int prn_set_copies(DrawContext* context, int copies) {
    if (!context || !context->dc) return 1;
    const int wanted = std::min(copies, kMaxCopies);
    int granted = 0;
    if (Escape(context->dc, SETCOPYCOUNT, sizeof wanted, reinterpret_cast<LPCSTR>(&wanted), &granted) <= 0) return 1;
    // A request for 150 is first cut to 99; if the printer then grants 5, the answer is 5. A grant
    // above the request is cut back to the request.
    return std::min(wanted, granted);
}

int prn_next_band(DrawContext* context, Rect* band) {
    if (!context || !context->dc) return 0;
    RECT next{};
    if (Escape(context->dc, NEXTBAND, 0, nullptr, &next) <= 0) {
        g_job.error = 1;
        return 0;
    }
    // An empty rectangle is the driver's sign that the page has no more bands. A cancel ends the
    // loop in the same way, without the error flag.
    if (g_job.aborted || IsRectEmpty(&next)) return 0;
    if (band) *band = Rect{next.left, next.top, next.right, next.bottom};
    return 1;
}

int prn_new_frame(DrawContext* context) {
    if (!context || !context->dc) return 0;
    const int answer = Escape(context->dc, NEWFRAME, 0, nullptr, nullptr);
    if (answer > 0) return 1;
    g_job.error = 1;
    // The answer may be negative, so a caller has to test for a positive value, not for non-zero.
    return answer;
}

void prn_pump_messages(DrawContext* context) {
    if (is_job(context)) prn_abort_proc(context->dc, 0);
}

int prn_show_progress(int total_pages, int remaining_pages, int page_count, int page_number, int copy_count,
                      int copy_number) {
    const HWND dialog = g_job.dialog;
    if (!dialog) return 0;
    char text[32];
    if (total_pages != 0) {
        // Page 2 of 5 gives "2 / 5". Two numbers of up to 11 characters, the separator and the
        // zero need 26 bytes, so 32 are enough.
        std::snprintf(text, sizeof text, "%d / %d", page_number, page_count);
        ctl_set_text(dialog, PRN_ABORT_PAGE, text);
        std::snprintf(text, sizeof text, "%d / %d", copy_number, copy_count);
        ctl_set_text(dialog, PRN_ABORT_COPY, text);
        ctl_set_int(dialog, PRN_ABORT_TOTAL, total_pages);
        ctl_set_int(dialog, PRN_ABORT_REMAINING, remaining_pages);
    } else {
        ctl_show_range(dialog, PRN_ABORT_FIRST_LABEL, PRN_ABORT_LAST_LABEL, 0, 0);
        ctl_set_int(dialog, PRN_ABORT_PAGE, page_number);
    }
    return 1;
}

int prn_end_document(HWND owner, DrawContext* context) {
    if (!g_job.running || context != g_job.context) return 1;
    if (!g_job.error && context && context->dc)
        Escape(context->dc, g_job.aborted ? ABORTDOC : ENDDOC, 0, nullptr, nullptr);
    if (g_job.windows_disabled) {
        // The windows are enabled before the dialog is destroyed; otherwise Windows finds no
        // enabled window of the program to activate and may bring another program to the front.
        EnableWindow(g_job.frame, TRUE);
        if (owner) EnableWindow(owner, TRUE);
    }
    if (g_job.dialog) DestroyWindow(g_job.dialog);
    if (owner) SetActiveWindow(owner);
    g_job = Job{};
    return 1;
}

int prn_release_dc(DrawContext* context) { return prn_delete_dc(context); }
