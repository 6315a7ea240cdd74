// Printing a text as a one-paragraph document on the current printer (the Messages window's and
// the text editors' Print), the sunken frame the Messages window draws around its text, and the
// installation of both into the window framework's report hooks.
#include "report/document.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/base/str.h"
#include "framework/draw/printer.h"
#include "framework/window/hooks.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "report/report.h"

namespace {

constexpr int kCaptionMax = 80;
constexpr const char* kUntitled = "KUV*Morvanta - Document";

}  // namespace

int rptdoc_print_text(HWND owner, const char* text, const char* header, int word_wrap) {
    if (owner == 0 || text == nullptr) return 0;
    rpt_reset_defaults();
    // No printer: nothing to print, and no box (the report's defaults would pick the text file,
    // which this command never writes).
    if (prn_no_printer()) return 0;
    rpt_set_destination_print();

    // win_get_text keeps max - 1 characters and sets the byte at max: the buffer holds max + 1.
    char title[kCaptionMax + 2] = "";
    win_get_text(owner, title, kCaptionMax + 1);
    str_normalize_spaces(title);
    if (title[0] == '\0') std::strcpy(title, kUntitled);
    std::string name(title, std::min<std::size_t>(std::strlen(title), RPT_NAME_MAX));
    if (!rpt_begin(owner, name.c_str())) return 0;
    const HCURSOR previous = win_wait_cursor();

    rpt_begin_item(1);
    rpt_set_page_header(header != nullptr && *header ? header : title);
    rpt_set_page_footer("\\t%DATE%\\tPage %PAGE%");
    ReportFrame frame{};
    rpt_text_frame_init(&frame);
    rpt_frame_set_borders(&frame, RB_BOX);
    if (rpt_text_frame_open(&frame)) {
        rpt_add_text(text, word_wrap ? RUN_WRAP : 0);
        rpt_add_text("", RUN_EOL);
        rpt_add_text("", RUN_EOL);
        rpt_text_frame_close();
    } else {
        rpt_frame_free_runs(&frame);
    }
    if (rpt_current_frame() == &frame) rpt_text_frame_close();

    SetCursor(previous);
    // A job cancelled in the printing dialog (or failed) is closed like any other, but it was not
    // printed.
    const int closed = rpt_end(owner);
    return closed && !rpt_aborted() ? 1 : 0;
}

int rptdoc_draw_sunken_frame(HDC dc, RECT* rect) {
    if (!look3d_enabled()) return 1;
    if (rect == nullptr) return 0;
    HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    if (shadow == 0) return 0;
    rect->left -= 1;
    rect->top -= 1;
    rect->right += 1;
    rect->bottom += 1;
    HGDIOBJ old = SelectObject(dc, shadow);
    MoveToEx(dc, rect->left, rect->top, nullptr);
    LineTo(dc, rect->right, rect->top);
    MoveToEx(dc, rect->left, rect->top, nullptr);
    LineTo(dc, rect->left, rect->bottom);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, rect->right - 1, rect->bottom - 1, nullptr);
    LineTo(dc, rect->left - 1, rect->bottom - 1);
    MoveToEx(dc, rect->right - 1, rect->bottom - 1, nullptr);
    LineTo(dc, rect->right - 1, rect->top);
    SelectObject(dc, old);
    DeleteObject(shadow);
    return 1;
}

// What fills each slot of the window framework's report hooks, by the slot's name.
namespace hook {
constexpr auto& print_text = rptdoc_print_text;
constexpr auto& draw_sunken_frame = rptdoc_draw_sunken_frame;
}  // namespace hook

void report_install() {
    ReportHooks hooks{};
#define REPORT_HOOK(answer, slot, call, parameters, arguments, otherwise) hooks.slot = hook::slot;
#include "framework/window/hooks.def"
    hooks_install_report(&hooks);
    // The start-up sets the printer defaults through the frame services: without them the
    // printer has no resolution and no job can begin, so every Print would end without a page.
    FrameServices services = frame_services();
    services.prn_init = prn_init;
    hooks_install_frame_services(&services);
}
