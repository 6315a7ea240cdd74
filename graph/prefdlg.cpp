// The display options (101), print scale (103) and scope (104) dialogs (see prefdlg.h).
#include "graph/prefdlg.h"

#include <algorithm>

#include "framework/base/build.h"
#include "framework/base/msgbox.h"
#include "framework/base/settings.h"
#include "framework/draw/font.h"
#include "framework/draw/rect.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "graph/fmtdlg.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/pagegrid.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "platform/user/user.h"

namespace {

constexpr double kPageFill = 0.95;   // a fitted graph leaves a margin of 5 % of the page
// Ties the automatic fit to the lower limit of the percentage field: 20 / 100.0 = 0.2.
constexpr double kMinScale = SCALEDLG_MIN / 100.0;

// The Wysiwyg flag when dialog 101 opened, given back by its Cancel.
int g_wysiwyg_at_open = 0;

// Undoes the dlg_bind_params of the init step before closing, so dialogs 101 and 103 must leave
// through here and not through a bare EndDialog.
void end(HWND dialog, int result) {
    dlg_unbind(dialog);
    EndDialog(dialog, result);
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// ---- Dialog 101 ----

void prefs_init(HWND dialog, List* formats) {
    dlg_bind_params(dialog);
    // Taken before any click, because the font buttons switch the global mode at once and Cancel
    // needs the earlier value.
    g_wysiwyg_at_open = font_wysiwyg();
    CheckRadioButton(dialog, PREFDLG_SCREEN_FONTS, PREFDLG_PRINTER_FONTS,
                     g_wysiwyg_at_open ? PREFDLG_PRINTER_FONTS : PREFDLG_SCREEN_FONTS);
    if (!build_confirm_delete_option()) ctl_hide(dialog, PREFDLG_CONFIRM_DELETE);
    else CheckDlgButton(dialog, PREFDLG_CONFIRM_DELETE, ged_confirm_delete() ? BST_CHECKED : BST_UNCHECKED);
    if (!formats) ctl_disable(dialog, PREFDLG_FORMATS);
}

LRESULT prefs_command(HWND dialog, int id, List* formats) {
    switch (id) {
    case PREFDLG_SCREEN_FONTS:
    case PREFDLG_PRINTER_FONTS:
        CheckRadioButton(dialog, PREFDLG_SCREEN_FONTS, PREFDLG_PRINTER_FONTS, id);
        // Takes effect at the click; OK only writes the mode to the settings.
        font_set_wysiwyg(id == PREFDLG_PRINTER_FONTS ? 1 : 0);
        return 1;
    case PREFDLG_FORMATS:
        if (formats) ged_formats_dialog(dialog, formats);
        return 1;
    case IDOK:
        settings_set_bool("Wysiwyg", font_wysiwyg());
        // A hidden box is not the user's answer: without the option the flag stays as it is.
        if (build_confirm_delete_option()) ged_set_confirm_delete(checked(dialog, PREFDLG_CONFIRM_DELETE) ? 1 : 0);
        end(dialog, 1);
        return 1;
    case IDCANCEL:
        clsfmt_list_cancel(formats);
        // The fonts switched while the dialog was open go back with the rest of its edits.
        font_set_wysiwyg(g_wysiwyg_at_open);
        end(dialog, 0);
        return 1;
    default: return 0;
    }
}

// ---- Dialog 103 ----

int percent_of(const ViewRecord* view) { return static_cast<int>(view->print_scale * 100.0f + 0.5f); }

void scale_init(HWND dialog, const ViewRecord* view) {
    dlg_bind_params(dialog);
    ctl_set_int(dialog, SCALEDLG_PERCENT, percent_of(view));
}

LRESULT scale_command(HWND dialog, int id, GraphWindowRecord* record) {
    ViewRecord* view = record->view;
    switch (id) {
    case SCALEDLG_FIT:
        // The percentage can be edited only while the fit box is unticked. Unticking shows the
        // view's stored scale again, so a number typed earlier is not kept.
        if (!checked(dialog, SCALEDLG_FIT)) {
            ctl_set_int(dialog, SCALEDLG_PERCENT, percent_of(view));
            ctl_enable(dialog, SCALEDLG_PERCENT);
        } else {
            SetDlgItemTextA(dialog, SCALEDLG_PERCENT, "");
            ctl_disable(dialog, SCALEDLG_PERCENT);
        }
        return 1;
    case IDOK: {
        int result = 0;
        // With the fit ticked the percentage is neither checked nor read; the answer of
        // ged_fit_graph_to_page becomes the dialog's result.
        if (checked(dialog, SCALEDLG_FIT)) {
            result = ged_fit_graph_to_page(dialog, view, record->graph);
        } else {
            // A rejected number leaves the dialog open and the view untouched.
            if (!ctl_validate_int(dialog, SCALEDLG_PERCENT, VALIDATE_RANGE, SCALEDLG_MIN, SCALEDLG_MAX)) return 1;
            int value = 100;
            ctl_get_int(dialog, SCALEDLG_PERCENT, &value, 100);
            const float scale = static_cast<float>(value) / 100.0f;
            // An unedited value compares equal when this dialog set the scale: 75 gives 0.75f,
            // shows as 75 and gives 0.75f again. OK then skips the new page grid and answers 0.
            if (scale != view->print_scale) {
                view->print_scale = scale;
                view_init_page_grid(view);
                result = 1;
            }
        }
        end(dialog, result);
        return 1;
    }
    case IDCANCEL: end(dialog, 0); return 1;
    default: return 0;
    }
}

}  // namespace

int ged_prefs_dialog(HWND window, GraphWindowRecord* record, List* formats) {
    if (!record || !formats) return 0;
    if (!build_display_options_dialog()) return ged_formats_dialog(window, formats);
    // The dialog does nothing without a view: it is not shown, rather than shown with no way out.
    if (!record->view) return 0;
    // The procedure picks these two up on WM_INITDIALOG, so they must be set before the modal run.
    dlg_set_param(record);
    dlg_set_param2(formats);
    return dlg_run_modal(window, ged_prefs_dialog_proc, PREFDLG_DIALOG) == 1 ? 1 : 0;
}

LRESULT ged_prefs_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    const bool init = message == WM_INITDIALOG;
    // Only WM_INITDIALOG reads the passed parameters; prefs_init binds them to the dialog, and
    // later messages take them from there. A message that finds no record returns 0, which leaves
    // it to the default handling.
    auto* record = static_cast<GraphWindowRecord*>(init ? dlg_param() : dlg_bound_data(dialog));
    auto* formats = static_cast<List*>(init ? dlg_param2() : dlg_bound_data2(dialog));
    if (!record || !record->view) return 0;
    switch (message) {
    case WM_INITDIALOG: prefs_init(dialog, formats); return 1;
    case WM_COMMAND: return prefs_command(dialog, LOWORD(wparam), formats);
    default: return 0;
    }
}

int ged_print_scale_dialog(HWND window, GraphWindowRecord* record) {
    if (!record || !record->view || !record->graph) return 0;
    dlg_set_param(record);
    return dlg_run_modal(window, ged_print_scale_dialog_proc, SCALEDLG_DIALOG) == 1 ? 1 : 0;
}

LRESULT ged_print_scale_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    auto* record = static_cast<GraphWindowRecord*>(message == WM_INITDIALOG ? dlg_param() : dlg_bound_data(dialog));
    if (!record || !record->view || !record->graph) return 0;
    switch (message) {
    case WM_INITDIALOG: scale_init(dialog, record->view); return 1;
    case WM_COMMAND: return scale_command(dialog, LOWORD(wparam), record);
    default: return 0;
    }
}

// Measures, sets the scale, then moves, because the position test at the end must use the page
// cell as it stands after view_init_page_grid. The scale can rise as well as fall: at 0.5, a graph
// half as large as the cell gives 0.5 * 2 * 0.95 = 0.95.
int ged_fit_graph_to_page(HWND window, ViewRecord* view, Graph* graph) {
    if (!view || !graph) return 0;
    Rect bounds{};
    group_get_bounds(graph_symbol(graph), &bounds);
    const int w = geom_rect_width(&bounds), h = geom_rect_height(&bounds);
    if (w <= 1 || h <= 1) return 0;
    const double cw = geom_rect_width(&view->page_cell), ch = geom_rect_height(&view->page_cell);
    // The tighter direction decides. At print scale 1, a cell of 2000 by 3000 and a graph of 4000
    // by 3000 give ratios of 0.5 and 1, so the scale becomes 0.5 * 0.95 = 0.475.
    double scale = view->print_scale * std::min(ch / h, cw / w) * kPageFill;
    // After the message the fit goes on at the minimum, so the graph may still be larger than the
    // page when it is centred.
    if (scale < kMinScale) {
        msg_info(window, IDS_SCALEDLG_TOO_SMALL);
        scale = kMinScale;
    }
    int result = 0;
    // At 1.0 or more the current scale stays, but the graph can still be moved below.
    if (scale < 1.0) {
        view->print_scale = static_cast<float>(scale);
        view_init_page_grid(view);
        result = 1;
    }
    if (geom_rect_contains_rect(&view->page_cell, &bounds)) return result;
    Point from{}, to{};
    geom_rect_centre(&from, &bounds);
    geom_rect_centre(&to, &view->page_cell);
    // Shifts the whole graph by the difference of the centres: from (500, 700) to (1000, 1400) it
    // moves by 500 and 700.
    sym_move_by(&view->viewport, graph_symbol(graph), to.x - from.x, to.y - from.y, 0);
    return 1;
}

int ged_scope_dialog(HWND window) {
    const INT_PTR result = dlg_run_modal(window, ged_scope_dialog_proc, SCOPEDLG_DIALOG);
    // Lets only the two real scopes through; any other result becomes 0.
    return result == SCOPE_ALL || result == SCOPE_SELECTED ? static_cast<int>(result) : 0;
}

LRESULT ged_scope_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    // The call clears every button from SCOPE_ALL to SCOPE_NONE, so the three ids must stay one
    // unbroken range.
    case WM_INITDIALOG: CheckRadioButton(dialog, SCOPE_ALL, SCOPE_NONE, SCOPE_ALL); return 1;
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            const int scope = checked(dialog, SCOPE_NONE) ? 0 : checked(dialog, SCOPE_ALL) ? SCOPE_ALL
                              : checked(dialog, SCOPE_SELECTED)                            ? SCOPE_SELECTED
                                                                                            : 0;
            // This dialog binds no parameters, so it closes without the unbinding step.
            EndDialog(dialog, scope);
            return 1;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default: return 0;
    }
}
