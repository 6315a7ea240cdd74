// Dialog 20008 " Print graphics ": the options of one graph printing run, the page picker and
// what the printer and its paper are.
#include <cstdio>

#include "framework/base/tmpl.h"
#include "framework/base/mem.h"
#include "framework/draw/printer.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "graph/gprint.h"
#include "graph/pagesel.h"
#include "platform/user/user.h"

namespace {

// Runs the modal print-options dialog on a caller's GraphPrintOptions. gprint_options_dialog parks
// the run in g_dialog, the state shared by the functions here, because the dialog procedure is
// handed no context of its own. WM_INITDIALOG copies the options into the controls and OK copies
// them back, so Cancel leaves the caller's values untouched. The radio buttons and the page picker
// are kept in step by the command handler.
constexpr UINT kResolutionText = 22224;  // "%d dpi"
constexpr UINT kPaperText = 22225;       // "%d x %d mm, %s"
// Four digits are just enough for GPRINT_MAX_COPIES (9999); the two have to change together.
constexpr int kCopiesDigits = 4;

// The run being edited, set by gprint_options_dialog just before the dialog opens.
struct DialogState {
    HWND owner = 0;
    Graph* graph = nullptr;
    const Rect* grid = nullptr;
    const Rect* page = nullptr;
    // count is rows * columns: a grid of 2 rows and 3 columns gives 6 pages.
    int rows = 0, columns = 0, count = 0;
    int selection_only = 0;
    GraphPrintOptions* options = nullptr;
};
// One run at a time: a second call before the first returns would overwrite this state and then
// clear it.
DialogState g_dialog;

HWND picker(HWND dialog) { return GetDlgItem(dialog, GPRINT_PICKER); }

// A resource format filled in; an empty text when the string is missing.
template <typename... Args>
void set_formatted(HWND dialog, int id, UINT format, Args... args) {
    MemPtr<char> text(res_load_string(format));
    char out[256] = "";
    // The format comes from the resources, so its conversions must match the arguments in number,
    // order and type. Longer results are cut to 255 characters.
    if (text) std::snprintf(out, sizeof out, text.get(), args...);
    ctl_set_text(dialog, id, out);
}

void init_dialog(HWND dialog) {
    const GraphPrintOptions& o = *g_dialog.options;
    // The picker gets its grid first, then has its pages marked. That happens even when
    // o.all_pages is 0; the option itself decides just the radio button.
    selpage_setup(picker(dialog), g_dialog.owner, g_dialog.graph, g_dialog.grid, g_dialog.page, g_dialog.rows,
                  g_dialog.columns, g_dialog.selection_only);
    selpage_select_all(picker(dialog));
    ctl_set_int(dialog, GPRINT_PAGES, g_dialog.count);
    ctl_set_int(dialog, GPRINT_COPIES, o.copies);
    CheckRadioButton(dialog, GPRINT_ALL, GPRINT_SELECTION, o.all_pages ? GPRINT_ALL : GPRINT_SELECTION);
    CheckDlgButton(dialog, GPRINT_SORTED, o.sorted ? 1 : 0);
    CheckDlgButton(dialog, GPRINT_REVERSED, o.reversed ? 1 : 0);
    CheckDlgButton(dialog, GPRINT_FRAME, o.frame ? 1 : 0);
    CheckDlgButton(dialog, GPRINT_CORNERS, o.corner_marks ? 1 : 0);
    CheckRadioButton(dialog, GPRINT_BLACK_WHITE, GPRINT_COLOUR, o.colour ? GPRINT_COLOUR : GPRINT_BLACK_WHITE);
    char text[3 * (PRN_NAME_MAX + 1)];
    ctl_set_text(dialog, GPRINT_PRINTER, prn_description(text));
    set_formatted(dialog, GPRINT_RESOLUTION, kResolutionText, prn_effective_dpi());
    char orientation[PRN_NAME_MAX + 1];
    set_formatted(dialog, GPRINT_PAPER, kPaperText, prn_paper_width_mm(), prn_paper_height_mm(),
                  prn_orientation_name(orientation));
    SendDlgItemMessageA(dialog, GPRINT_COPIES, EM_LIMITTEXT, kCopiesDigits, 0);
}

void take_options(HWND dialog) {
    GraphPrintOptions& o = *g_dialog.options;
    int copies = 1;
    // IDOK validates the field before this runs, so the count is already within 1 to 9999.
    ctl_get_int(dialog, GPRINT_COPIES, &copies, 1);
    o.copies = copies;
    o.all_pages = IsDlgButtonChecked(dialog, GPRINT_ALL) ? 1 : 0;
    o.sorted = IsDlgButtonChecked(dialog, GPRINT_SORTED) ? 1 : 0;
    o.reversed = IsDlgButtonChecked(dialog, GPRINT_REVERSED) ? 1 : 0;
    o.frame = IsDlgButtonChecked(dialog, GPRINT_FRAME) ? 1 : 0;
    o.corner_marks = IsDlgButtonChecked(dialog, GPRINT_CORNERS) ? 1 : 0;
    o.colour = IsDlgButtonChecked(dialog, GPRINT_COLOUR) ? 1 : 0;
}

}  // namespace

LRESULT gprint_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Comes before the check of g_dialog, and its result goes back unchanged: for colour messages
    // the return value of a dialog procedure is itself the brush.
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (!g_dialog.options) return 0;
    switch (message) {
    case WM_INITDIALOG: init_dialog(dialog); return 1;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK: {
            // A count out of range keeps the dialog open with the options still unwritten.
            if (!ctl_validate_int(dialog, GPRINT_COPIES, VALIDATE_RANGE, 1, GPRINT_MAX_COPIES)) return 1;
            take_options(dialog);
            // The picker holds the page-count flags; the options have room for as many.
            const int chosen = selpage_read_selection(picker(dialog), g_dialog.options->chosen);
            // With no page chosen the answer is the same as for Cancel, although the options have
            // been written by then.
            EndDialog(dialog, chosen > 0 ? 1 : 0);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        case GPRINT_ALL:
            selpage_select_all(picker(dialog));
            CheckRadioButton(dialog, GPRINT_ALL, GPRINT_SELECTION, GPRINT_ALL);
            return 1;
        case GPRINT_SELECTION:
            selpage_set_individual_mode(picker(dialog));
            CheckRadioButton(dialog, GPRINT_ALL, GPRINT_SELECTION, GPRINT_SELECTION);
            return 1;
        // A command from the picker means pages were picked by hand, so the choice moves to the
        // selection without resetting the marks.
        case GPRINT_PICKER: CheckRadioButton(dialog, GPRINT_ALL, GPRINT_SELECTION, GPRINT_SELECTION); return 1;
        case GPRINT_BLACK_WHITE:
        case GPRINT_COLOUR: {
            const int id = LOWORD(wparam);
            selpage_set_color_mode(picker(dialog), id == GPRINT_COLOUR ? 1 : 0);
            CheckRadioButton(dialog, GPRINT_BLACK_WHITE, GPRINT_COLOUR, id);
            return 1;
        }
        default: return 0;
        }
    default: return 0;
    }
}

int gprint_options_dialog(HWND window, GraphPrintOptions* options, Graph* graph, const Rect* grid, const Rect* page,
                          int rows, int columns, int selection_only) {
    // The flags read back on OK fill rows * columns entries, so 2 x 3 pages need a page_count of
    // at least 6.
    if (!options || !graph || !grid || !page || rows < 1 || columns < 1 || !options->chosen ||
        options->page_count < rows * columns)
        return 0;
    g_dialog = DialogState{window, graph, grid, page, rows, columns, rows * columns, selection_only, options};
    const INT_PTR answer = dlg_run_modal(window, gprint_dialog_proc, GPRINT_DIALOG);
    // Drops the borrowed pointers, so that none outlives the call.
    g_dialog = DialogState{};
    return answer == 1 ? 1 : 0;
}
