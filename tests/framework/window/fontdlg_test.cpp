// The font dialog (dialog 20013): choosing a face, size and style, the state it starts from, the
// choices it refuses, the style boxes, the example view, and replacing a table font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/str.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/draw/rect.h"
#include "framework/window/fontdlg.h"
#include "framework/window/framectl.h"
#include "framework/window/support/test_view.h"

namespace {

class FontDialog : public DialogsEnv {
public:  // the hook of StartsFromTheSpecOrTheFirstFace reads the dialog through these
    void SetUp() override {
        DialogsEnv::SetUp();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));
        test_view::install();
        ASSERT_EQ(font_open(nullptr), 1);
    }
    void TearDown() override {
        close();
        font_close();
        gdi_brush_cache_free();
        DialogsEnv::TearDown();
    }

    // The dialog made modeless (no initial spec), so that a test can look at it between commands.
    void open() {
        ASSERT_EQ(view_register_class(PLATFORM_INSTANCE), 1);
        dialog = CreateDialogParamA(PLATFORM_INSTANCE, MAKEINTRESOURCE(FONTDLG_DIALOG), 0, fontdlg_proc, 0);
        ASSERT_NE(dialog, 0u);
    }
    // Cancel frees the example, as it does in a modal run.
    void close() {
        if (!dialog) return;
        command(IDCANCEL);
        DestroyWindow(dialog);
        dialog = 0;
    }
    void command(int id, int code = 0) const {
        SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id | (code << 16)), 0);
    }
    void select(int list, const char* text) const {
        const LRESULT i = SendDlgItemMessageA(dialog, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text));
        ASSERT_NE(i, LB_ERR) << text;
        SendDlgItemMessageA(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        command(list, LBN_SELCHANGE);
    }
    std::string selected(int list) const {
        const LRESULT i = SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
        if (i == LB_ERR) return "";
        char text[64] = {};
        SendDlgItemMessageA(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::string field() const {
        char text[32] = {};
        GetDlgItemTextA(dialog, FONTDLG_SIZE, text, sizeof text);
        return text;
    }
    // The boxes 103 to 107 as a string of 0 and 1.
    std::string boxes() const {
        std::string out;
        for (int id = FONTDLG_PLAIN; id <= FONTDLG_STRIKEOUT; ++id)
            out += IsDlgButtonChecked(dialog, id) == BST_CHECKED ? '1' : '0';
        return out;
    }
    // The example's text symbol, null when there is none.
    const Symbol* example() const {
        const ViewRecord* view = view_record(GetDlgItem(dialog, FONTDLG_EXAMPLE));
        return view && view->graph && !view->graph->children.empty() ? view->graph->children.front() : nullptr;
    }
    FontSpec example_spec() const {
        FontSpec spec{};
        if (example()) font_spec_of(example()->font, &spec);
        return spec;
    }

    HWND dialog = 0;
};

FontSpec spec_of(const char* face, int size, int style) {
    FontSpec spec{};
    str_copy_n(spec.face, face, FONT_SPEC_FACE - 1);
    spec.size = size;
    spec.style = style;
    return spec;
}

void expect_spec(const FontSpec& got, const char* face, int size, int style) {
    EXPECT_STREQ(got.face, face);
    EXPECT_EQ(got.size, size);
    EXPECT_EQ(got.style, style);
}

TEST_F(FontDialog, ChoosesTimesNewRoman12BoldAndTheChoiceRoundTripsThroughTheSettings) {
    FontSpec last{};
    ASSERT_EQ(font_last_chosen(&last), 1);
    expect_spec(last, "", 0, 0);  // nothing chosen yet
    EXPECT_EQ(font_last_chosen(nullptr), 0);

    script("dialog 20013\nselect 100 Times New Roman\nselect 101 12\nclick 104\nclick 1\n");
    ASSERT_EQ(fontdlg_run(0, nullptr), 1);
    font_last_chosen(&last);
    expect_spec(last, "Times New Roman", 12, FONT_BOLD);
    // The example was made, shown in each choice, and destroyed with the dialog.
    EXPECT_EQ(test_view::counts.graphs, 0);
    EXPECT_EQ(test_view::counts.symbols, 0);
    EXPECT_GE(test_view::counts.invalidations, 3);

    const HFONT font = font_get(&last);
    char text[80] = {};
    ASSERT_EQ(font_describe(text, font), 1);
    EXPECT_STREQ(text, "Times New Roman 12, Bold");
    ASSERT_EQ(font_write_setting("Test_Font", font), 1);
    FontSpec back{};
    int size = 0, style = 0;
    ASSERT_EQ(font_read_setting("Test_Font", back.face, &size, &style), 1);
    expect_spec(spec_of(back.face, size, style), "Times New Roman", 12, FONT_BOLD);

    // Started from that choice, OK answers it unchanged; Cancel answers 0 and keeps it.
    script("dialog 20013\nclick 1\ndialog 20013\nselect 100 Arial\nclick 2\n");
    ASSERT_EQ(fontdlg_run(0, &last), 1);
    FontSpec again{};
    font_last_chosen(&again);
    expect_spec(again, "Times New Roman", 12, FONT_BOLD);
    EXPECT_EQ(fontdlg_run(0, &last), 0);
    font_last_chosen(&again);
    expect_spec(again, "Times New Roman", 12, FONT_BOLD);
}

TEST_F(FontDialog, WithoutAViewClassTheDialogIsNotShown) {
    hooks_install_graph(nullptr);
    EXPECT_EQ(fontdlg_run(0, nullptr), 0);  // the empty script would fail a shown dialog
}

TEST_F(FontDialog, AFaceThatIsNotInstalledLeavesNoSelectionAndOkWaits) {
    const FontSpec missing = spec_of("Wingdings", 10, FONT_ITALIC);
    script("dialog 20013\nclick 1\nselect 100 Arial\nclick 1\n");
    ASSERT_EQ(fontdlg_run(0, &missing), 1);
    FontSpec last{};
    font_last_chosen(&last);
    expect_spec(last, "Arial", 10, FONT_ITALIC);
}

TEST_F(FontDialog, BadSizesKeepTheDialogOpen) {
    script("dialog 20013\nselect 100 Arial\n"
           "set 102 0\nclick 1\nset 102 32768\nclick 1\nset 102 abc\nclick 1\nset 102\nclick 1\n"
           "set 102 32767\nclick 1\n");
    ASSERT_EQ(fontdlg_run(0, nullptr), 1);
    FontSpec last{};
    font_last_chosen(&last);
    expect_spec(last, "Arial", 32767, FONT_PLAIN);
}

TEST_F(FontDialog, StartsFromTheSpecOrTheFirstFace) {
    open();
    // No spec: the first face and its first size, plain.
    char first[FONT_FACE_SIZE] = {};
    ASSERT_EQ(font_first_face(first), 1);
    EXPECT_EQ(selected(FONTDLG_FACES), first);
    EXPECT_NE(field(), "");
    EXPECT_EQ(selected(FONTDLG_SIZES), field());
    EXPECT_EQ(boxes(), "10000");
    EXPECT_STREQ(example_spec().face, first);
    EXPECT_EQ(example()->text, "ABC abc");
    EXPECT_EQ(example()->alignment, 34);
    // The example spans three times the view's model window about its centre, on white.
    const ViewRecord* view = view_record(GetDlgItem(dialog, FONTDLG_EXAMPLE));
    const Rect& m = view->viewport.model_window;
    const int w = geom_rect_width(&m), h = geom_rect_height(&m);
    EXPECT_EQ(example()->rect.x0, m.x0 - w);
    EXPECT_EQ(example()->rect.x1, m.x1 + w);
    EXPECT_EQ(example()->rect.y0, m.y0 - h);
    EXPECT_EQ(example()->rect.y1, m.y1 + h);
    EXPECT_EQ(gdi_brush_color(view->viewport.background_brush), COLOUR_WHITE);
    EXPECT_EQ(view->viewport.background_colour, COLOUR_WHITE);
    EXPECT_EQ(view->viewport.dc.background_colour, COLOUR_WHITE);
    GdiCacheEntry entry{};
    ASSERT_EQ(gdi_brush_entry(view->viewport.background_brush, &entry), 1);
    EXPECT_EQ(entry.refs, 1);  // the view's one reference

    // A spec with styles checks their boxes; a size of 0 leaves the field empty.
    const struct {
        FontSpec spec;
        const char* face;
        const char* size;
        const char* boxes;
    } cases[] = {
        {spec_of("Courier New", 14, FONT_BOLD | FONT_UNDERLINE), "Courier New", "14", "01010"},
        {spec_of("Arial", 0, 0), "Arial", "", "10000"},
        {spec_of("Times New Roman", 9, FONT_PLAIN | FONT_ITALIC), "Times New Roman", "9", "10000"},
        {spec_of("Wingdings", 12, FONT_STRIKEOUT | FONT_ITALIC), "", "12", "00101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec.face);
        std::string seen_face, seen_size, seen_boxes;
        script("dialog 20013\nclick 2\n");
        // Read the dialog while it runs: the first message its loop takes.
        static FontDialog* self;
        static std::string *face, *size, *marks;
        self = this, face = &seen_face, size = &seen_size, marks = &seen_boxes;
        const HHOOK hook = SetWindowsHookExA(
            WH_GETMESSAGE,
            [](int code, WPARAM, LPARAM) -> LRESULT {
                const HWND active = GetActiveWindow();
                if (code >= 0 && marks->empty() && active && platform_dialog_template_name(active) == "#20013") {
                    const HWND kept = self->dialog;
                    self->dialog = active;
                    *face = self->selected(FONTDLG_FACES);
                    *size = self->field();
                    *marks = self->boxes();
                    self->dialog = kept;
                }
                return 0;
            },
            0, 0);
        EXPECT_EQ(fontdlg_run(0, &c.spec), 0);
        UnhookWindowsHookEx(hook);
        EXPECT_EQ(seen_face, c.face);
        EXPECT_EQ(seen_size, c.size);
        EXPECT_EQ(seen_boxes, c.boxes);
    }
}

TEST_F(FontDialog, StyleBoxesExcludeNormal) {
    const struct {
        std::vector<int> clicks;
        const char* boxes;
    } cases[] = {
        {{}, "10000"},
        {{FONTDLG_BOLD}, "01000"},
        {{FONTDLG_BOLD, FONTDLG_ITALIC}, "01100"},
        {{FONTDLG_BOLD, FONTDLG_ITALIC, FONTDLG_PLAIN}, "10000"},
        {{FONTDLG_PLAIN}, "00000"},
        {{FONTDLG_UNDERLINE, FONTDLG_STRIKEOUT, FONTDLG_UNDERLINE}, "00001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        open();
        for (int id : c.clicks) command(id);
        EXPECT_EQ(boxes(), c.boxes);
        close();
    }
}

TEST_F(FontDialog, TheExampleFollowsTheChoiceButNotAnEmptySizeField) {
    open();
    select(FONTDLG_FACES, "Courier New");
    select(FONTDLG_SIZES, "12");
    EXPECT_EQ(field(), "12");
    command(FONTDLG_ITALIC);
    FontSpec shown = example_spec();
    expect_spec(shown, "Courier New", 12, FONT_ITALIC);

    // Typing does not update it; a new face with a typed size does, with that size selected.
    SetDlgItemTextA(dialog, FONTDLG_SIZE, "20");
    expect_spec(example_spec(), "Courier New", 12, FONT_ITALIC);
    select(FONTDLG_FACES, "Arial");
    EXPECT_EQ(selected(FONTDLG_SIZES), "20");
    expect_spec(example_spec(), "Arial", 20, FONT_ITALIC);

    // With the field empty a new face refills the sizes but leaves the example alone.
    SetDlgItemTextA(dialog, FONTDLG_SIZE, "");
    const int invalidations = test_view::counts.invalidations;
    select(FONTDLG_FACES, "MS Sans Serif");
    EXPECT_EQ(test_view::counts.invalidations, invalidations);
    expect_spec(example_spec(), "Arial", 20, FONT_ITALIC);
    const LRESULT sizes = SendDlgItemMessageA(dialog, FONTDLG_SIZES, LB_GETCOUNT, 0, 0);
    EXPECT_EQ(sizes, 3);  // the raster face's 8, 10 and 12
    EXPECT_EQ(selected(FONTDLG_SIZES), "");

    // Cancel destroys the example: graph and symbol go, with the font reference.
    const HFONT example_font = example()->font;
    command(IDCANCEL);
    EXPECT_EQ(example(), nullptr);
    EXPECT_EQ(test_view::counts.graphs, 0);
    EXPECT_EQ(test_view::counts.symbols, 0);
    EXPECT_EQ(font_number(example_font), -1);  // its last reference went with the symbol
}

TEST_F(FontDialog, ChooseFontReplacesTheReferenceOnlyForAnotherFont) {
    const FontSpec arial = spec_of("Arial", 10, FONT_PLAIN);
    HFONT font = font_get(&arial);
    font_add_ref(font);
    const HFONT original = font;
    EXPECT_EQ(fontdlg_choose_font(0, nullptr, 1), 0);

    // The same face, size and style: 0, nothing changes.
    script("dialog 20013\nclick 1\n");
    EXPECT_EQ(fontdlg_choose_font(0, &font, 1), 0);
    EXPECT_EQ(font, original);
    script("dialog 20013\nclick 2\n");
    EXPECT_EQ(fontdlg_choose_font(0, &font, 1), 0);
    EXPECT_EQ(font, original);

    // Another size: the new font gets the reference and the old one (its last) is released.
    script("dialog 20013\nselect 101 14\nclick 1\n");
    ASSERT_EQ(fontdlg_choose_font(0, &font, 1), 1);
    FontSpec now{};
    ASSERT_EQ(font_spec_of(font, &now), 1);
    expect_spec(now, "Arial", 14, FONT_PLAIN);
    EXPECT_EQ(font_number(original), -1);

    // Without the release flag the old font keeps its reference.
    const HFONT kept = font;
    script("dialog 20013\nclick 105\nclick 1\n");
    ASSERT_EQ(fontdlg_choose_font(0, &font, 0), 1);
    EXPECT_NE(font, kept);
    EXPECT_NE(font_number(kept), -1);
    font_release(kept);
    font_release(font);
}

}  // namespace
