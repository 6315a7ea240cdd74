// The font chooser: its procedure, the face and size lists, and the example view.
#include "framework/window/fontdlg.h"

#include <cstdio>
#include <cstdlib>

#include "framework/base/appval.h"
#include "framework/base/str.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/rect.h"
#include "framework/window/dlg.h"
#include "framework/window/hooks.h"
#include "framework/window/listhelp.h"
#include "framework/window/look3d.h"
#include "framework/window/view.h"
#include "platform/user/user.h"

namespace {

// How many characters are read: a face name, the size field, an item of the size list.
constexpr int kFaceChars = 32;
constexpr int kSizeFieldChars = 10;
constexpr int kSizeItemChars = 8;
// The largest size the dialog accepts, in points.
constexpr unsigned kMaxSize = 32767;

constexpr char kExampleText[] = "ABC abc";
constexpr int kExampleAlignment = 34;  // centred both ways
constexpr int kWhiteBrushStyle = 1;    // solid

// The style boxes after Normal and the bits they stand for.
constexpr struct {
    int id;
    int bit;
} kStyleBoxes[] = {
    {FONTDLG_BOLD, FONT_BOLD},
    {FONTDLG_ITALIC, FONT_ITALIC},
    {FONTDLG_UNDERLINE, FONT_UNDERLINE},
    {FONTDLG_STRIKEOUT, FONT_STRIKEOUT},
};

const FontSpec* g_initial = nullptr;
FontSpec g_last{};

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void set_check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

int chosen_style(HWND dialog) {
    if (checked(dialog, FONTDLG_PLAIN)) return FONT_PLAIN;
    int style = 0;
    for (const auto& box : kStyleBoxes)
        if (checked(dialog, box.id)) style |= box.bit;
    return style;
}

// The selected face (empty when none).
void selected_face(HWND dialog, char (&face)[kFaceChars + 1]) {
    listbox_current_text(dialog, FONTDLG_FACES, face, kFaceChars);
}

// The first item that begins with the text, as the list box's own search finds it.
void select_prefix(HWND dialog, int id, const char* text) {
    SendDlgItemMessageA(dialog, id, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}

ViewRecord* example_view(HWND dialog, int view_id) { return view_record(GetDlgItem(dialog, view_id)); }

// The graph's first child: the example's text symbol.
Symbol* example_text(Graph* graph) {
    group_rewind(graph);
    return group_next_child(graph);
}

void init_dialog(HWND dialog) {
    fontdlg_fill_faces(dialog, FONTDLG_FACES);
    char face[kFaceChars + 1] = {};
    char size[kSizeFieldChars + 1] = {};
    if (g_initial) {
        str_copy_n(face, g_initial->face, kFaceChars);
        fontdlg_fill_sizes(dialog, FONTDLG_SIZES, face);
        if (g_initial->size > 0) std::snprintf(size, sizeof size, "%d", static_cast<int>(g_initial->size));
        const int style = g_initial->style;
        if ((style & FONT_PLAIN) || style == 0) {
            set_check(dialog, FONTDLG_PLAIN, true);
        } else {
            for (const auto& box : kStyleBoxes)
                if (style & box.bit) set_check(dialog, box.id, true);
        }
    } else {
        listbox_get_text(dialog, FONTDLG_FACES, 0, face, kFaceChars);
        fontdlg_fill_sizes(dialog, FONTDLG_SIZES, face);
        listbox_get_text(dialog, FONTDLG_SIZES, 0, size, kSizeFieldChars);
        set_check(dialog, FONTDLG_PLAIN, true);
    }
    if (face[0]) select_prefix(dialog, FONTDLG_FACES, face);
    if (size[0]) select_prefix(dialog, FONTDLG_SIZES, size);
    SetDlgItemTextA(dialog, FONTDLG_SIZE, size);
    fontdlg_preview_create(dialog, FONTDLG_EXAMPLE);
    fontdlg_preview_update(dialog, FONTDLG_EXAMPLE);
}

// OK: the choice is accepted only with a face and a size from 1 to 32767; otherwise the dialog
// stays open.
void accept(HWND dialog) {
    char face[kFaceChars + 1] = {};
    selected_face(dialog, face);
    if (!face[0]) return;
    BOOL number = FALSE;
    const UINT size = GetDlgItemInt(dialog, FONTDLG_SIZE, &number, FALSE);
    if (!number || size == 0 || size > kMaxSize) return;
    g_last = FontSpec{};
    str_copy_n(g_last.face, face, FONT_SPEC_FACE - 1);
    g_last.size = static_cast<std::int32_t>(size);
    g_last.style = chosen_style(dialog);
    fontdlg_preview_destroy(dialog, FONTDLG_EXAMPLE);
    EndDialog(dialog, 1);
}

void face_changed(HWND dialog) {
    fontdlg_fill_sizes_for_selection(dialog, FONTDLG_FACES, FONTDLG_SIZES);
    char size[kSizeFieldChars + 1] = {};
    GetDlgItemTextA(dialog, FONTDLG_SIZE, size, sizeof size);
    if (!size[0]) return;
    select_prefix(dialog, FONTDLG_SIZES, size);
    fontdlg_preview_update(dialog, FONTDLG_EXAMPLE);
}

void size_chosen(HWND dialog) {
    char size[kSizeItemChars + 1] = {};
    listbox_current_text(dialog, FONTDLG_SIZES, size, kSizeItemChars);
    SetDlgItemTextA(dialog, FONTDLG_SIZE, size);
    fontdlg_preview_update(dialog, FONTDLG_EXAMPLE);
}

// Normal excludes the other styles; any other style excludes Normal.
void style_clicked(HWND dialog, int id) {
    if (id == FONTDLG_PLAIN) {
        if (checked(dialog, FONTDLG_PLAIN)) {
            set_check(dialog, FONTDLG_PLAIN, false);
        } else {
            set_check(dialog, FONTDLG_PLAIN, true);
            for (const auto& box : kStyleBoxes) set_check(dialog, box.id, false);
        }
    } else {
        set_check(dialog, id, !checked(dialog, id));
        if (checked(dialog, FONTDLG_PLAIN)) set_check(dialog, FONTDLG_PLAIN, false);
    }
    fontdlg_preview_update(dialog, FONTDLG_EXAMPLE);
}

int command(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK: accept(dialog); return 1;
    case IDCANCEL:
        fontdlg_preview_destroy(dialog, FONTDLG_EXAMPLE);
        EndDialog(dialog, 0);
        return 1;
    case FONTDLG_FACES:
        if (code != LBN_SELCHANGE) return 0;
        face_changed(dialog);
        return 1;
    case FONTDLG_SIZES:
        if (code != LBN_SELCHANGE) return 0;
        size_chosen(dialog);
        return 1;
    case FONTDLG_PLAIN:
    case FONTDLG_BOLD:
    case FONTDLG_ITALIC:
    case FONTDLG_UNDERLINE:
    case FONTDLG_STRIKEOUT: style_clicked(dialog, id); return 1;
    default: return 0;
    }
}

}  // namespace

int fontdlg_run(HWND parent, const FontSpec* initial) {
    if (!view_register_class(app_instance())) return 0;
    g_initial = initial;
    const INT_PTR answer = dlg_run_modal(parent, fontdlg_proc, FONTDLG_DIALOG);
    g_initial = nullptr;
    return answer == 1 ? 1 : 0;
}

int font_last_chosen(FontSpec* out) {
    if (!out) return 0;
    *out = g_last;
    return 1;
}

int fontdlg_choose_font(HWND parent, HFONT* font, int release) {
    if (!font) return 0;
    FontSpec start{};
    if (!font_spec_of(*font, &start)) start = FontSpec{};
    if (!fontdlg_run(parent, &start)) return 0;
    const HFONT chosen = font_get(&g_last);
    if (!chosen || chosen == *font) return 0;
    font_add_ref(chosen);
    if (release) font_release(*font);
    *font = chosen;
    return 1;
}

LRESULT fontdlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG: init_dialog(dialog); return 1;
    case WM_COMMAND: return command(dialog, LOWORD(wparam), HIWORD(wparam));
    default: return 0;
    }
}

void fontdlg_fill_faces(HWND dialog, int list_id) {
    List* faces = font_face_list();
    for (int i = 0; i < list_count(faces); ++i)
        listbox_add(dialog, list_id, static_cast<const FontFaceInfo*>(list_at(faces, i))->face);
}

void fontdlg_fill_sizes(HWND dialog, int list_id, const char* face) {
    FontFaceInfo info{};
    if (!face || !font_find_face(face, &info) || !info.sizes || list_count(info.sizes) == 0) return;
    SendDlgItemMessageA(dialog, list_id, WM_SETREDRAW, FALSE, 0);
    SendDlgItemMessageA(dialog, list_id, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < list_count(info.sizes); ++i) {
        const auto size = *static_cast<const std::int32_t*>(list_at(info.sizes, i));
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(size));
        listbox_add(dialog, list_id, text);
    }
    SendDlgItemMessageA(dialog, list_id, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(GetDlgItem(dialog, list_id), nullptr, TRUE);
}

void fontdlg_fill_sizes_for_selection(HWND dialog, int face_list_id, int size_list_id) {
    char face[kFaceChars + 1] = {};
    listbox_current_text(dialog, face_list_id, face, kFaceChars);
    fontdlg_fill_sizes(dialog, size_list_id, face);
}

void fontdlg_preview_create(HWND dialog, int view_id) {
    ViewRecord* view = example_view(dialog, view_id);
    if (!view) return;
    Graph* graph = graph_create(0);
    if (!graph) return;
    view->graph = graph;
    // The view keeps one reference on its white brush: the one the replacement takes.
    const HBRUSH white = gdi_brush_get(kWhiteBrushStyle, COLOUR_WHITE, 0);
    view->viewport.background_brush = gdi_brush_replace(view->viewport.background_brush, white);
    gdi_brush_release(white);
    view->viewport.background_colour = COLOUR_WHITE;
    view->viewport.dc.background_colour = COLOUR_WHITE;
    // Three times as wide and high as the model window, about the same centre.
    Rect area = view->viewport.model_window;
    geom_rect_inflate(&area, geom_rect_width(&area), geom_rect_height(&area));
    if (Symbol* text = textsym_create(&area, kExampleText, font_default_text(), kExampleAlignment))
        graph_add_symbol(graph, text);
}

void fontdlg_preview_update(HWND dialog, int view_id) {
    char face[kFaceChars + 1] = {};
    char size_text[kSizeFieldChars + 1] = {};
    selected_face(dialog, face);
    GetDlgItemTextA(dialog, FONTDLG_SIZE, size_text, sizeof size_text);
    if (!face[0] || !size_text[0]) return;
    const int size = std::atoi(size_text);
    if (size <= 0) return;
    ViewRecord* view = example_view(dialog, view_id);
    if (!view || !view->graph) return;
    Symbol* text = example_text(view->graph);
    if (!text) return;
    FontSpec spec{};
    str_copy_n(spec.face, face, FONT_SPEC_FACE - 1);
    spec.size = size;
    spec.style = chosen_style(dialog);
    textsym_set_font(text, font_get(&spec));
    view_invalidate(view);
}

void fontdlg_preview_destroy(HWND dialog, int view_id) {
    ViewRecord* view = example_view(dialog, view_id);
    if (!view || !view->graph) return;
    if (Symbol* text = example_text(view->graph)) sym_destroy(text);
    graph_destroy(view->graph);
    // The view outlives the dialog's end by a moment and must not paint a freed graph.
    view->graph = nullptr;
}
